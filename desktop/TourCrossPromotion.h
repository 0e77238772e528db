#pragma once

class TourWalk;

// The house ads come from a real server, so these wait on the wall clock (at most a few seconds),
// stepping frames that do not move the game's clock.

// Until the device report has allowed the dialog ads; the splash asks for the cross promotion as it
// goes. The walk fails when the answer does not come.
void waitForHouseAds(TourWalk& walk);

// Until the cross promotion has popped up over the running scene; shoots it and closes it with its
// close button.
void shootCrossPromotion(TourWalk& walk);
