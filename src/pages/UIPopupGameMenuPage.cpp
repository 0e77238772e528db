/*
 * Builds the in-game menu on the shared menu base: setupMenu takes the close and shop callbacks,
 * then this page adds the title button at the left and the sound button at the right, 125 units
 * from the middle.
 */
#include "pages/UIPopupGameMenuPage.h"

#include "engine/core/Vec2.h"

#include <utility>

UIPopupGameMenuPage* UIPopupGameMenuPage::create(Callback close, Callback shop, Callback title, Callback sound) {
    auto* page = engine::createAutoreleased<UIPopupGameMenuPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(shop), std::move(title), std::move(sound));
        page->hide(false);
    }
    return page;
}

void UIPopupGameMenuPage::setup(Callback close, Callback shop, Callback title, Callback sound) {
    ready_ = false;
    setupMenu(std::move(close), std::move(shop));
    addMenuButton("btn_top_off.png", {-125, 0}, std::move(title), "title_button");
    addSoundButton({125, 0}, std::move(sound));
    ready_ = true;
}
