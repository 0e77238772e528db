#pragma once

#include "app/GameMode.h"
#include "app/ScreenMetrics.h"
#include "app/ShareTarget.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "model/BlockPuzzleManager.h"
#include "model/GameServices.h"
#include "model/NoticeView.h"
#include "platform/GameServicesPlugin.h"
#include "platform/RatingPromptPlugin.h"
#include "platform/SocialLoginPlugin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommonListener;
class GameCenterListener;
class GameManager;
class IdleModule;
class SocialShareListener;
class StoreReviewListener;

namespace engine {
class Node;
class Ref;
} // namespace engine

// The process-wide hub. Built by the first getInstance() at launch: it computes the screen metrics,
// seeds the random source, starts the services in a fixed order and creates the game manager. Every
// module reaches the game manager, the screen metrics and the shared helpers through it, and it is the
// one receiver of the plug-ins' callbacks and of the bridge's common callback.
//
// Main thread only.
class Game : public GameServices, public GameServicesPlugin::Listener, public RatingPromptPlugin::Listener {
public:
    static const engine::Size SCREEN_BASE_SIZE; // always 640 x 960
    static engine::Size SCREEN_SIZE;            // visible origin + visible size: the top-right corner
    static engine::Vec2 SCREEN_CENTER;          // visible origin + half the visible size
    static engine::Size SCREEN_GL_SIZE;         // frame size of the view in device pixels
    // Sets the three from the metrics; the hub does it from the director's view when it is built.
    static void setScreenMetrics(const ScreenMetrics& metrics);

    static const char* const FONT_TEXT;                // every language but Chinese
    static const char* const FONT_CHINESE;             // simplified Chinese, and traditional without its own face
    static const char* const FONT_CHINESE_TRADITIONAL; // traditional Chinese, when the font is shipped
    static const char* const FONT_HELVETICA;

    static constexpr const char* SCREENSHOT_FILE = "screenshot.png";

    // The platform's plug-ins; a missing one makes its operations do nothing.
    struct Plugins {
        std::unique_ptr<GameServicesPlugin> gameServices;
        std::unique_ptr<RatingPromptPlugin> ratingPrompt;
        std::unique_ptr<SocialLoginPlugin> socialLogin;
    };
    using PluginFactory = std::function<Plugins()>;
    using ShareDoneCallback = std::function<void(engine::Ref* sender)>;

    // Builds and initialises the hub on the first call. Code that runs inside init() already gets the
    // same hub. Null only when the hub cannot be allocated.
    static Game* getInstance();
    static void destroyInstance();
    // What the next hub's init() installs; null (the default) installs no plug-ins. The platform's
    // start-up sets it: the phone's Java side on Android, the local stand-ins on a desktop.
    static void setPluginFactory(PluginFactory factory);
    // The views the next hub gives its game manager; without them the board plays unseen and notices
    // wait in their queue.
    static void setBoardViewFactory(BlockPuzzleManager::ViewFactory factory);
    static void setNoticeViewFactory(NoticeView::Factory factory);

    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Once only; see the order in the implementation.
    void init();
    bool isInitialised() const { return initialised_; }

    GameManager* getGameManager() const { return gameManager_.get(); }
    // The running game's manager, for the screens: the first call builds the hub and with it the
    // manager, and both stay until the process resets, so a screen needs no check. Not for code that
    // runs inside init(), before the manager is made.
    static GameManager& gameManager();
    IdleModule* getIdleModule() const { return idleModule_.get(); }
    // Credits the idle module with the time the app was away, an hour at a time, then saves it.
    void calcTrillionAfterSleep();

    // --- Modes
    void setMode(GameMode mode) { mode_ = mode; }
    GameMode getMode() const { return mode_; }
    bool isDebugMode() const;
    bool isCheatMode() const;
    bool isHintMode() const;
    static std::string getModeName(GameMode mode);

    // --- Set by the continue page while its advertisement plays; read by the lifecycle.
    void setVideoPlaying(bool playing) { videoPlaying_ = playing; }
    bool isVideoPlaying() const { return videoPlaying_; }

    // --- Platform helpers
    // From the device language, not the game's: "ja", "cn" (traditional Chinese) or "en".
    static std::string getLanguage();
    // By the game's language: the traditional face for traditional Chinese when it is shipped, the
    // Chinese font for either Chinese otherwise, the text font for every other language.
    static std::string getTxtFontName();
    // SCREEN_SIZE height / width of at least 16:9.
    static bool isTallScreenSize();
    // Lets ads pause before the game itself leaves the screen (game-services sign-in).
    void startProcess();
    void stopProcess() {}

    // --- Text and list helpers
    // "1,234,567" for (1234567, 3, ","); a group size of 0 inserts nothing.
    static std::string getNumToCommaString(uint64_t value, int groupSize, const std::string& separator);
    // The local date of now + dayOffset days, "%Y/%m/%d".
    static std::string getDateTxt(int dayOffset);
    // Pieces between the delimiters, empty ones included; none for an empty text.
    static std::vector<std::string> getDelimitedStringList(const std::string& text, const std::string& delimiter);
    // The same pieces as decimal integers; a piece that is not a number reads as 0.
    static std::vector<int> getDelimitedIntList(const std::string& text, const std::string& delimiter);
    static std::string getStringFromIntList(const std::vector<int>& values, const std::string& separator);

    // --- Visual helpers
    // Floating label: from (x, y - 50) to (x, y - 30) when `up`, the other way otherwise, in 0.5 s, then
    // removed; it fades out over the last 0.2 s. The node must already have a parent.
    static void moveUpNode(engine::Node* node, const engine::Vec2& position, bool up);
    // Ten stars fly from just below the point in pairs, alternately right and left.
    static void showStarEffect(engine::Node* parent, const engine::Vec2& position);

    // --- Game services
    void signInGameCenter();
    void signOutGameCenter();
    bool isSignedInGameCenter() const;
    std::string getGameCenterAccountId() const;
    std::string getGameCenterAccountInfo(const std::string& field) const;
    void postLeaderboardScore(const std::string& leaderboard, long score) override;
    void submitScore(const std::string& leaderboard, long score) { postLeaderboardScore(leaderboard, score); }
    // The player's own score; a sign-in instead when not signed in.
    void getLeaderboardScore(const std::string& leaderboard, int timeSpan, int collection);
    void retrieveScore(const std::string& leaderboard, int timeSpan, int collection) {
        getLeaderboardScore(leaderboard, timeSpan, collection);
    }
    // A sign-in instead when not signed in; with `all` every leaderboard.
    void showLeaderboard(const std::string& leaderboard, bool all);
    // The rank arrives as GameCenterListener::onGameCenterRankRetrieved("GameCenter_Rank_" + name).
    void getLeaderboardRanking(const std::string& leaderboard) override;
    void retrieveRanking(const std::string& leaderboard) { getLeaderboardRanking(leaderboard); }
    void unlockAchievement(const std::string& achievement);
    void incrementAchievement(const std::string& achievement, int steps);
    void showAchievements();
    void playEffect(const std::string& file) override;

    // Listeners are not owned; null unregisters.
    void setGameCenterListener(GameCenterListener* listener) override { gameCenterListener_ = listener; }
    void setCommonListener(CommonListener* listener) { commonListener_ = listener; }
    void setSocialShareListener(SocialShareListener* listener) { socialShareListener_ = listener; }
    void setStoreReviewListener(StoreReviewListener* listener) { storeReviewListener_ = listener; }

    // --- Rating
    void showReview(bool force);
    void showSignificantEventReview(bool showIfDue);
    // Opens the app's page in the store.
    void review();

    // --- Sharing
    // Captures the screen, then shares it with the text through the system share sheet. `done` runs
    // once when the capture has finished, whatever its outcome.
    void shareScreenshot(const std::string& text, ShareDoneCallback done);
    void screenshotCallback(bool success, const std::string& path, ShareTarget target, const std::string& text);
    void setGameShareInfo(const std::string& imagePath, const std::string& text);
    void share(ShareTarget target);

    // --- Social login
    void logInFacebook();
    void logOutFacebook();
    bool isLoggedInFacebook() const;

    // At most three times, the first a day after the first return to the app, then after two and three
    // more days; never on a Japanese device.
    static void showSocialMediaPromotion();
    // The bridge's common callback: share results, ranks, and everything else for the common listener.
    static void onCommonCallback(const std::string& key, const std::string& value);

    // --- GameServicesPlugin::Listener
    void onConnectionStatusChanged(int status) override;
    void onScoreSubmitted(const std::string& leaderboard, long score, bool dailyBest, bool weeklyBest,
                          bool allTimeBest) override;
    void onScoreRetrieved(const std::string& leaderboard, int timeSpan, int collection, long score) override;
    void onPlayerCenteredScoresRetrieved(const std::string& leaderboard, int timeSpan, int collection,
                                         const std::string& json) override;
    void onIncrementalAchievementUnlocked(const std::string& achievement) override;
    void onIncrementalAchievementStepped(const std::string& achievement, double steps) override;
    void onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) override;
    void onSavedGameWritten(bool success) override;
    void onSavedGameLoaded(const std::string& data, const std::string& error) override;

    // --- RatingPromptPlugin::Listener
    void onRatingChosen() override;
    void onRatingDeclined() override;
    void onRatingRemindLater() override;
    void onRatingDialogShown() override {}

private:
    Game();

    static Game* instance_;

    void initPlugins();
    void initBridge();
    void startDeviceReport();
    void initAdNetworks();
    void initIdleModule();

    Plugins plugins_;
    std::unique_ptr<IdleModule> idleModule_;
    std::unique_ptr<GameManager> gameManager_;
    ShareDoneCallback shareDone_;
    bool videoPlaying_ = false;
    bool initialised_ = false;
    GameMode mode_ = GameMode::UNKNOWN;
    CommonListener* commonListener_ = nullptr;
    GameCenterListener* gameCenterListener_ = nullptr;
    SocialShareListener* socialShareListener_ = nullptr;
    StoreReviewListener* storeReviewListener_ = nullptr;
};
