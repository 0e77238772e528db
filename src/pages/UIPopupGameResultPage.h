#pragma once

#include "ui/UIPopupPage.h"

class SmartButton;

namespace engine {
class Label;
class LabelAtlas;
class Sprite;
} // namespace engine
class GameManager;

// The result of a finished game: its score and the player's rank, the points, a best-score stamp that
// swoops onto the score when the game set a new best, and the ways on (retry, shop, title, more apps,
// share, and the close button to look at the box). Every button plays the click and calls back.
//
// While the page runs it reads the rank again every 10 s, so the rank of the score just submitted
// shows up when the leaderboard answers.
class UIPopupGameResultPage : public UIPopupPage {
public:
    static constexpr float RANK_CHECK_SECONDS = 10.0f;

    static UIPopupGameResultPage* create(Callback close, Callback retry, Callback shop, Callback title,
                                         Callback moreApps, Callback share);
    bool setup(Callback close, Callback retry, Callback shop, Callback title, Callback moreApps, Callback share);

    // The stamp flies in over the duration; the page takes no touch meanwhile.
    void showBestScoreImg(float duration);
    // The points again, after a purchase or a collected reward.
    void refresh();
    void update(float dt) override;

    void playBtnCallback(engine::Ref* sender);
    void buyBtnCallback(engine::Ref* sender);
    void topBtnCallback(engine::Ref* sender);
    void osusumeBtnCallback(engine::Ref* sender);
    void shareBtnCallback(engine::Ref* sender);

    engine::LabelAtlas* getScoreLabel() const { return scoreLabel_; }
    engine::LabelAtlas* getRankLabel() const { return rankLabel_; }
    engine::Label* getPointLabel() const { return pointLabel_; }
    engine::Sprite* getPointIcon() const { return pointIcon_; }
    engine::Sprite* getBestStamp() const { return bestStamp_; }
    SmartButton* getRetryButton() const { return retryButton_; }
    SmartButton* getShopButton() const { return shopButton_; }
    SmartButton* getTitleButton() const { return titleButton_; }
    SmartButton* getMoreAppsButton() const { return moreAppsButton_; }
    SmartButton* getShareButton() const { return shareButton_; }
    int getShownRank() const { return shownRank_; }

private:
    SmartButton* addButton(const char* image, engine::Vec2 position,
                           void (UIPopupGameResultPage::*handler)(engine::Ref*));
    void showPoints(const char* format);
    void showRank(int rank);

    GameManager* gameManager_ = nullptr;
    Callback shop_;
    Callback moreApps_;
    Callback retry_;
    Callback share_;
    Callback title_;
    engine::Sprite* bestStamp_ = nullptr;
    engine::Sprite* pointIcon_ = nullptr;
    engine::Label* pointLabel_ = nullptr;
    engine::LabelAtlas* rankLabel_ = nullptr;
    engine::LabelAtlas* scoreLabel_ = nullptr;
    SmartButton* retryButton_ = nullptr;
    SmartButton* shopButton_ = nullptr;
    SmartButton* titleButton_ = nullptr;
    SmartButton* moreAppsButton_ = nullptr;
    SmartButton* shareButton_ = nullptr;
    float elapsed_ = 0;
    int shownRank_ = 0;
    bool ready_ = false;
};
