#pragma once

class GameScene;
class TourWalk;
class UIPopupGameResultPage;

// The tour's steps at the end of a game: the toppings, the result page and what it opens.
namespace TourEndSteps {

// The topping page until its end dialog's OK starts the finish animation. With everyPage, a topping
// is placed and kept and the reset page opened and left first, each shot.
void walkTheToppings(TourWalk& walk, GameScene& game, bool everyPage);

// The finish animation's next button, then the result page; null when it does not open.
UIPopupGameResultPage* toResult(TourWalk& walk, GameScene& game);

// The first game's achievement reward, collected on the achievement page over the result page.
void receiveReward(TourWalk& walk, GameScene& game);

// The shop over the result page, with points: the buy dialog of a topping they pay for and the
// buy-food page of a food not bought.
void walkTheShopWithPoints(TourWalk& walk, GameScene& game, UIPopupGameResultPage& result);

} // namespace TourEndSteps
