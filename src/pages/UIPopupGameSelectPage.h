#pragma once

#include "ui/UIPopupPage.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Button;
class Label;
class Sprite;
} // namespace engine
class GameManager;
class SmartButton;

// The "ready" popup before a game: the owned lunch boxes and cloths on two tabs, the points, the
// random-recipe check box (once a food has been bought), start and shop. Choosing a box or a cloth
// only highlights it and reports the index; the owner stores it. The check box is the one state the
// page changes itself.
class UIPopupGameSelectPage : public UIPopupPage {
public:
    using IndexCallback = std::function<void(int index)>;

    enum Tab { BOX_TAB = 0, CLOTH_TAB = 1 };

    static constexpr int TAB_COUNT = 2;
    static constexpr float ROW_HEIGHT = 95.0f;

    static UIPopupGameSelectPage* create(Callback close, Callback play, IndexCallback box, IndexCallback cloth,
                                         Callback shop);

    // After a purchase: the points, lists whose length changed, and the check box once a food is owned.
    void refresh();

    void menuBtnCallback(engine::Ref* sender);
    void lunchBoxBtnCallback(engine::Ref* sender);
    void lunchMatBtnCallback(engine::Ref* sender);
    void playBtnCallback(engine::Ref* sender);
    void shopBtnCallback(engine::Ref* sender);
    void randomBtnCallback(engine::Ref* sender);

    Tab getTab() const { return tab_; }
    SmartButton* getTabButton(Tab tab) const { return tabButtons_[tab]; }
    engine::Node* getTabPage(Tab tab) const { return tabPages_[tab]; }
    const std::vector<engine::Button*>& getRowButtons(Tab tab) const { return rowButtons_[tab]; }
    SmartButton* getStartButton() const { return startButton_; }
    SmartButton* getShopButton() const { return shopButton_; }
    engine::Label* getPointLabel() const { return pointLabel_; }
    engine::Button* getRandomOffButton() const { return randomOff_; }
    engine::Button* getRandomOnButton() const { return randomOn_; }

private:
    void setup(Callback close, Callback play, IndexCallback box, IndexCallback cloth, Callback shop);
    void createTabPage(Tab tab);
    std::vector<int> ownedItems(Tab tab) const;
    int selectedItem(Tab tab) const;
    void choose(Tab tab, engine::Ref* sender);
    void placePointIcon();

    GameManager* gameManager_ = nullptr;
    Callback play_;
    IndexCallback box_;
    IndexCallback cloth_;
    Callback shop_;
    std::array<engine::Node*, TAB_COUNT> tabPages_{};
    std::array<SmartButton*, TAB_COUNT> tabButtons_{};
    std::array<std::vector<engine::Button*>, TAB_COUNT> rowButtons_;
    SmartButton* startButton_ = nullptr;
    SmartButton* shopButton_ = nullptr;
    engine::Sprite* pointIcon_ = nullptr;
    engine::Label* pointLabel_ = nullptr;
    engine::Button* randomOff_ = nullptr;
    engine::Button* randomOn_ = nullptr;
    Tab tab_ = BOX_TAB;
    bool ready_ = false;
};
