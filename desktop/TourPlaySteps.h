#pragma once

class GameScene;
class TourWalk;

// The tour's steps while a game is played, each a player's taps on the game scene's buttons.
namespace TourPlaySteps {

// The loading scene's gauge (shot when a screen name is given), then its start button; the game
// scene once its box has opened, or null.
GameScene* startGame(TourWalk& walk, const char* loadingScreen);

// The recipe panel, its food select page and the buy-food page of a food not bought; the reset
// dialog, the game menu and the finish dialog, each closed again.
void walkTheButtons(TourWalk& walk, GameScene& game);

// Play until the board is over, the continue page and its video; the game goes on after it.
void walkTheContinue(TourWalk& walk, GameScene& game);

} // namespace TourPlaySteps
