#pragma once

class TourWalk;

// From the splash through the title's pages, the game select page and the shop's tabs to the game
// select's play button, which starts the loading scene. With a development server the cross
// promotion that pops up over the title is shot and closed first.
void walkTheTitle(TourWalk& walk, bool withServer);
