#pragma once

#include "ui/UICustomPage.h"

#include <functional>

namespace UIPopupConstant {
enum PopupSize { SMALL = 0, LARGE = 1 };
}

// The base of the game's popup pages: the page base's layers with a small or large frame on the base
// node and, when the page has a close callback, a close button in the frame's upper right corner.
// Content is laid out relative to the base node's origin, the page's rest position.
//
// A page's create() runs its setup() (which calls setupPopupNode first) and ends with hide(false);
// its owner places it at Game::SCREEN_CENTER, adds it and shows it with showFromTop(0.3).
class UIPopupPage : public UICustomPage {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr int FRAME_Z = 0;
    static constexpr int CLOSE_BUTTON_Z = 3000;
    static constexpr const char* SMALL_FRAME = "popup_base_s.png";
    static constexpr const char* LARGE_FRAME = "popup_base_l.png";
    static constexpr const char* CLOSE_IMAGE = "btn_close.png";

    // An empty close callback means no close button.
    void setupPopupNode(UIPopupConstant::PopupSize size, Callback close);
    void setupPopupNode(UIPopupConstant::PopupSize size) { setupPopupNode(size, {}); }

    // Button sound, then the close callback with a null sender.
    void closeBtnCallback(engine::Ref* sender);

private:
    Callback close_;
};
