/*
 * Opens and closes the two pages, with one pointer per page as the record of whether it is open.
 * An open call does nothing while its pointer is set; otherwise it creates the page with callbacks
 * into this object and slides it in. Closing starts the slide out and clears the pointer at once,
 * so a new page can open while the old one is still leaving.
 */
#include "scenes/HeaderPages.h"

#include "app/Game.h"
#include "model/GameManager.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupShopPage.h"

#include "engine/core/Log.h"

namespace {

constexpr const char* kTag = "scene";

// A hook may be left empty; calling an empty std::function would throw.
void run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

} // namespace

HeaderPages::HeaderPages(engine::Node& scene, GameManager& gameManager, float seconds, Hooks hooks)
    : scene_(scene), gameManager_(gameManager), seconds_(seconds), hooks_(std::move(hooks)) {}

void HeaderPages::show(UICustomPage* page, int zOrder) {
    page->setPosition(Game::SCREEN_CENTER);
    scene_.addChild(page, zOrder);
    page->showFromTop(seconds_);
}

void HeaderPages::openAchievement(int zOrder) {
    if (achievementPage_ != nullptr) {
        return;
    }
    // Runs before the page exists, so a failed create below must run achievementClosed to pair
    // with it.
    run(hooks_.achievementOpening);
    achievementPage_ = UIPopupAchievementPage::create([this](engine::Ref*) { closeAchievement(); },
                                                      [this](int index) { receiveAchievement(index); });
    if (achievementPage_ == nullptr) {
        engine::Log::warn(kTag, "the achievement page could not be made");
        run(hooks_.achievementClosed);
        return;
    }
    show(achievementPage_, zOrder);
}

void HeaderPages::closeAchievement() {
    if (achievementPage_ != nullptr) {
        achievementPage_->hideToTop(true, seconds_);
        achievementPage_ = nullptr;
    }
    // Runs even when no page was open, unlike closeShop, which returns before its hook.
    run(hooks_.achievementClosed);
}

void HeaderPages::receiveAchievement(int index) {
    gameManager_.receiveAchievement(index);
    run(hooks_.rewardReceived);
}

bool HeaderPages::openShop(int zOrder) {
    if (shopPage_ != nullptr) {
        return false;
    }
    shopPage_ = UIPopupShopPage::create([this](engine::Ref*) { closeShop(); },
                                        [this](GameConstant::ItemType type, int index) { buy(type, index); });
    if (shopPage_ == nullptr) {
        engine::Log::warn(kTag, "the shop page could not be made");
        return false;
    }
    shopPage_->setName("shop");
    show(shopPage_, zOrder);
    return true;
}

void HeaderPages::buy(GameConstant::ItemType type, int index) {
    gameManager_.buyItem(type, index);
    // The purchase goes through the manager first and does not need an open shop; only the page's
    // own update does.
    if (shopPage_ != nullptr) {
        shopPage_->buyItem(type, index);
    }
}

void HeaderPages::closeShop() {
    if (shopPage_ == nullptr) {
        return;
    }
    shopPage_->hideToTop(true, seconds_);
    shopPage_ = nullptr;
    run(hooks_.shopClosed);
}
