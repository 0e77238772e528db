/*
 * Completes the shared menu with the title's own buttons: more apps in the middle, sound and share
 * 125 points to either side, and language below.
 */
#include "pages/UIPopupMenuPage.h"

#include "engine/core/Vec2.h"

#include <utility>

UIPopupMenuPage* UIPopupMenuPage::create(Callback close, Callback shop, Callback sound, Callback moreApps,
                                         Callback share, Callback language) {
    auto* page = engine::createAutoreleased<UIPopupMenuPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(shop), std::move(sound), std::move(moreApps), std::move(share),
                    std::move(language));
        page->hide(false);
    }
    return page;
}

void UIPopupMenuPage::setup(Callback close, Callback shop, Callback sound, Callback moreApps, Callback share,
                            Callback language) {
    ready_ = false;
    // Goes first: it sets up the popup whose base node the buttons below are added to.
    setupMenu(std::move(close), std::move(shop));
    const engine::Vec2 moreAppsAt{0, 0};
    addMenuButton("btn_moreapp_off.png", moreAppsAt, std::move(moreApps), "more_apps");
    // Not a plain menu button, as it also needs the two icons that show the sound state.
    addSoundButton(moreAppsAt - engine::Vec2{125, 0}, std::move(sound));
    addMenuButton("btn_tweet_off.png", moreAppsAt + engine::Vec2{125, 0}, std::move(share), "share");
    addMenuButton("btn_language_off.png", {-130, -110}, std::move(language), "language");
    ready_ = true;
}
