#pragma once

#include "platform/AdsListeners.h"
#include "ui/UIPopupPage.h"

class AdsManager;
class Game;
class GameManager;

// The first game over's offer: watch an advertisement to have the full board shuffled and play on, or
// end the game. A rewarded video when one is ready (the Japanese network on a Japanese device), else a
// forced interstitial; the game's music is paused and its effects muted (never saved) while the ad
// plays, and the hub's video-playing flag keeps the app's own pause and return ad out of the way. The
// continue comes 0.05 s after the ad has gone, and only when it was earned: a rewarded video's reward,
// or the interstitial's close. A failed video is told in a native message box; the page keeps offering.
//
// The game scene creates it at its first game over (only when isOffered), places it at the screen
// centre at z 3010 and shows it with showFromTop(0.3); both callbacks take the page away.
class UIPopupGameOverContinuePage : public UIPopupPage, public AdsVideoListener, public AdsInterstitialListener {
public:
    static constexpr float CONTINUE_DELAY_SECONDS = 0.05f;
    static constexpr const char* TITLE_IMAGE = "ttl_gameover.png";
    static constexpr const char* PICTURE_IMAGE = "txt_movie.png";
    static constexpr const char* CONTINUE_IMAGE = "btn_movie_off.png";
    static constexpr const char* END_IMAGE = "btn_gameover_off.png";

    static UIPopupGameOverContinuePage* create(Callback end, Callback continueGame);
    // The continue buys a shuffle: a board that no arrangement can move cannot be shuffled, so the
    // game goes straight on to its toppings instead.
    static bool isOffered(const GameManager& gameManager);

    // Clears each ad-manager listener that still points at this page.
    ~UIPopupGameOverContinuePage() override;

    void setup(Callback end, Callback continueGame);

    void continueBtnCallback(engine::Ref* sender);
    void endGameBtnCallback(engine::Ref* sender);

    void onAdsVideoReady() override {}
    void onAdsVideoStarted() override;
    void onAdsVideoReward() override;
    void onAdsVideoClosed() override;
    void onAdsVideoFailed() override;
    void onAdsInterstitialReady() override {}
    void onAdsInterstitialStarted() override {}
    void onAdsInterstitialReward() override {}
    void onAdsInterstitialClosed() override;
    void onAdsInterstitialFailed() override;

    bool isRewarded() const { return rewarded_; }
    bool isReady() const { return ready_; }

private:
    void clearListeners();
    // Sound back and the hub's flag down once the advertisement has gone.
    void restoreAfterAd();
    void continueSoon();

    AdsManager* ads_ = nullptr;
    Game* game_ = nullptr;
    Callback continue_;
    Callback end_;
    bool rewarded_ = false;
    bool ready_ = false;
};
