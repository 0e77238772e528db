#pragma once

#include "engine/core/Node.h"

#include <functional>

namespace engine {
class Button;
class LabelAtlas;
class Ref;
class Sprite;
} // namespace engine
class GameManager;
class SmartButton;

// The bar at the top of the title and game scenes: the score as a counter rolling towards each new
// total with a floating "+N" per gain, the leaderboard rank (asked for once at set-up, then read from
// the game manager every 10 s), a menu button, an achievement button with a "new" mark while a reward
// can be collected, and a hidden touch area over the rank that opens the leaderboard.
//
// Scenes slide it by HEIGHT and drive update() from their own per-frame update.
class UIHeaderNode : public engine::Node {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr float HEIGHT = 100.0f;
    static constexpr float RANK_POLL_SECONDS = 10.0f;
    // The counter covers any distance in a third of a second.
    static constexpr float ROLL_RATE = 3.0f;
    static constexpr int ELEMENT_Z = 2000;
    static constexpr int MARK_Z = 2005;
    static constexpr int GAIN_Z = 2005;
    static constexpr int TOUCH_AREA_Z = 3000;

    static UIHeaderNode* create(Callback menu, Callback achievement);
    ~UIHeaderNode() override;
    bool setup(Callback menu, Callback achievement);

    // No roll.
    void setScore(int score);
    // The new total (not a gain): rolls the counter and floats the difference.
    void addScore(int total);
    void refreshScore();
    void refreshNewIcon();
    // Only the achievement button and its mark stay visible.
    void showAchievementBtnOnly(bool only);
    void update(float dt) override;

    void menuBtnCallback(engine::Ref* sender);
    void achievementBtnCallback(engine::Ref* sender);
    void rankingBtnCallback(engine::Ref* sender);

    float getShownScore() const { return shownScore_; }
    float getTargetScore() const { return targetScore_; }
    int getShownRank() const { return shownRank_; }
    engine::LabelAtlas* getScoreNumber() const { return scoreNumber_; }
    engine::LabelAtlas* getRankNumber() const { return rankNumber_; }
    engine::Sprite* getNewMark() const { return newMark_; }
    SmartButton* getMenuButton() const { return menuButton_; }
    SmartButton* getAchievementButton() const { return achievementButton_; }
    engine::Button* getRankTouchArea() const { return rankTouchArea_; }

private:
    void buildScore(engine::Vec2 line);
    void buildRank(engine::Vec2 line);
    void showRank(int rank);
    int currentRank() const;

    GameManager* gameManager_ = nullptr;
    Callback achievement_;
    Callback menu_;
    engine::Node* rankGroup_ = nullptr;
    engine::Node* scoreGroup_ = nullptr;
    SmartButton* achievementButton_ = nullptr;
    SmartButton* menuButton_ = nullptr;
    engine::Sprite* headLine_ = nullptr;
    engine::LabelAtlas* rankNumber_ = nullptr;
    engine::LabelAtlas* scoreNumber_ = nullptr;
    engine::Sprite* newMark_ = nullptr;
    engine::Button* rankTouchArea_ = nullptr;
    float shownScore_ = 0.0f;
    float targetScore_ = 0.0f;
    float rollSpeed_ = 0.0f;
    float rankTimer_ = 0.0f;
    int shownRank_ = 0;
};
