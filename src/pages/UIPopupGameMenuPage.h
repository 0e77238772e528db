#pragma once

#include "pages/UIPopupMenuPoints.h"

// The game's menu: shop, back to the title, and sound.
class UIPopupGameMenuPage : public UIPopupMenuPoints {
public:
    static UIPopupGameMenuPage* create(Callback close, Callback shop, Callback title, Callback sound);
    void setup(Callback close, Callback shop, Callback title, Callback sound);
    bool isReady() const { return ready_; }

private:
    bool ready_ = false;
};
