#pragma once

#include "ui/UIPopupPage.h"

#include <functional>
#include <string>

// The player's choice of the game's language from the title menu: Japanese, simplified or traditional
// Chinese, or English (so that a player who tried another language can come back to it). A new choice swaps the
// language sprite sheet and switches the texts; the owner is told whether anything changed and then rebuilds what shows
// text (the title scene: the game manager reloads its catalogue texts and a new title scene replaces it).
//
// Placed at the screen centre at z 3015, above the menu, and shown with showFromTop(0.3).
class UIPopupLangSelectPage : public UIPopupPage {
public:
    // True when the language changed, false when the current one was chosen again.
    using ChangeCallback = std::function<void(bool changed)>;

    static UIPopupLangSelectPage* create(Callback close, ChangeCallback change);
    // The sheet that holds the pictures with words on them in that language.
    static std::string languageSheet(int code);

    void setup(Callback close, ChangeCallback change);
    // The handler of the four language buttons, each bound to its code.
    void switchBtnCallback(engine::Ref* sender, int code);

private:
    void reachBelow(float bottom);

    ChangeCallback change_;
};
