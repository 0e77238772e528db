#pragma once

#include "pages/UIPopupMenuPoints.h"

// The title's menu: shop, more apps, sound, share and language.
class UIPopupMenuPage : public UIPopupMenuPoints {
public:
    static UIPopupMenuPage* create(Callback close, Callback shop, Callback sound, Callback moreApps, Callback share,
                                   Callback language);
    void setup(Callback close, Callback shop, Callback sound, Callback moreApps, Callback share, Callback language);
    bool isReady() const { return ready_; }

private:
    bool ready_ = false;
};
