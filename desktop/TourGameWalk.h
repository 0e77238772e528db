#pragma once

class TourWalk;

// From the loading scene through three games, as a player taps and swipes:
//   game 1  the tutorial, the recipe panel with its food select and buy-food pages, the reset dialog,
//           the game menu, the finish dialog (cancelled), play to the end of the board, the continue
//           page and its advertisement, play to the end again, every topping page and dialog, the
//           finish animation and the result page; an achievement reward pays for the shop's buy
//           dialog and the shop's buy-food page
//   game 2  finished at once
//   game 3  finished at once: the review page opens during its finish animation
void walkTheGame(TourWalk& walk);
