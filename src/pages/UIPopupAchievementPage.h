#pragma once

#include "ui/UIPopupPage.h"

#include <functional>
#include <vector>

namespace engine {
class ScrollView;
class Sprite;
} // namespace engine
class AchievementManager;
class GameManager;
class SmartButton;

// The eleven achievements with their state and reward, and a receive button on every row whose reward
// waits. The page does not pay: a tap reports the achievement's index to the owner (which pays it
// through GameManager::receiveAchievement and refreshes the header's mark), and the page swaps the
// button for the collected mark. The counter and the other rows are read when the page is built.
//
// Opened by the header's achievement button of the title and game scenes: placed at the screen centre
// just above the header (its z + 10) and shown with showFromTop(0.3).
class UIPopupAchievementPage : public UIPopupPage {
public:
    using ReceiveCallback = std::function<void(int index)>;

    static constexpr float ROW_WIDTH = 430.0f;
    static constexpr float ROW_HEIGHT = 135.0f;
    static constexpr float LIST_WIDTH = 520.0f;
    static constexpr float LIST_HEIGHT = 480.0f;
    static constexpr float MARK_POP_SCALE = 1.3f;
    static constexpr float MARK_POP_SECONDS = 0.2f;

    static UIPopupAchievementPage* create(Callback close, ReceiveCallback receive);

    void setup(Callback close, ReceiveCallback receive);

    void receiveBtnCallback(engine::Ref* sender);

    engine::ScrollView* getList() const { return list_; }
    const std::vector<SmartButton*>& getReceiveButtons() const { return receiveButtons_; }
    const std::vector<engine::Sprite*>& getCollectedMarks() const { return collectedMarks_; }
    bool isReady() const { return ready_; }

private:
    void createContentPage();
    engine::Node* createRow(int index);

    AchievementManager* achievements_ = nullptr;
    GameManager* gameManager_ = nullptr;
    ReceiveCallback receive_;
    engine::ScrollView* list_ = nullptr;
    std::vector<SmartButton*> receiveButtons_;
    std::vector<engine::Sprite*> collectedMarks_;
    bool ready_ = false;
};
