#pragma once

#include "model/GameConstant.h"

#include <functional>

namespace engine {
class Node;
} // namespace engine
class GameManager;
class UICustomPage;
class UIPopupAchievementPage;
class UIPopupShopPage;

// The achievement and shop pages that the header opens over the title and the game scenes. The scene
// says at which z each page goes and what follows; this makes, shows,
// closes and forgets the pages (a closed page removes itself) and pays through the game manager.
class HeaderPages {
public:
    struct Hooks {
        // Before the achievement page opens.
        std::function<void()> achievementOpening;
        // After the achievement page closes, or could not be made.
        std::function<void()> achievementClosed;
        // After a reward is received, for the pages that show it.
        std::function<void()> rewardReceived;
        // After the shop closes, for the page under it to show what was bought.
        std::function<void()> shopClosed;
    };

    HeaderPages(engine::Node& scene, GameManager& gameManager, float seconds, Hooks hooks);

    void openAchievement(int zOrder);
    void closeAchievement();
    void receiveAchievement(int index);
    // Whether the shop is open afterwards because of this call.
    bool openShop(int zOrder);
    void buy(GameConstant::ItemType type, int index);
    void closeShop();

    UIPopupAchievementPage* getAchievementPage() const { return achievementPage_; }
    UIPopupShopPage* getShopPage() const { return shopPage_; }

private:
    void show(UICustomPage* page, int zOrder);

    engine::Node& scene_;
    GameManager& gameManager_;
    float seconds_;
    Hooks hooks_;
    UIPopupAchievementPage* achievementPage_ = nullptr;
    UIPopupShopPage* shopPage_ = nullptr;
};
