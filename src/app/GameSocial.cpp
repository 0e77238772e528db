/*
 * Connects the game to the game services account, leaderboards, achievements, sharing, the rating
 * prompt and the social media promotion. Requests go out to a plug-in held in plugins_, which may
 * be absent, or to shared helpers such as CommonFunction. Answers come back later through the
 * on... methods, which pass them to a listener if one is set or, for saved games, to DataManager.
 * A screenshot share runs in a fixed order: capture, done callback, share details, then the
 * channel.
 */
#include "app/AppEnvironment.h"
#include "app/BuildSettings.h"
#include "app/CommonListener.h"
#include "app/Game.h"
#include "app/PlayerCenteredScores.h"
#include "app/SocialShareListener.h"
#include "app/StoreReviewListener.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/UserDefault.h"
#include "model/GameCenterListener.h"
#include "platform/AdsManager.h"
#include "platform/CommonFunction.h"
#include "platform/UrlEncoding.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocalizedString.h"
#include "storage/DataManager.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Both keys name values kept between runs. Renaming them would make the promotion start again from
// zero showings for existing players.
constexpr const char* kKeyPromotionCount = "KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT";
constexpr const char* kKeyPromotionTime = "KEY_SOCIAL_MEDIA_PROMOTION_TIME";
constexpr int kPromotionMaxShowings = 3;
constexpr long long kDaySeconds = 86400;

// Leaderboard queries of the rank: all time, the plug-in's collection 2, the player's own entry.
constexpr int kRankingTimeSpan = 2;
constexpr int kRankingCollection = 2;
constexpr int kRankingResults = 1;

// Goes ahead of the rating prompt, the store page and the promotion dialog, so that the ad manager
// hears of the interruption before it happens.
void mayPauseAds() {
    AdsManager::getInstance().mayPause();
}

// Reads like atoi: leading digits with an optional sign, 0 when there are none.
int readDecimal(const std::string& text) {
    // Parsing in 64 bits first lets a too large number be cut instead of wrapping: "3000000000"
    // gives 2147483647, "12abc" gives 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// Steps come as a double; out-of-range values are cut to the int range instead of overflowing.
int truncateSteps(double steps) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(steps)) {
        return 0;
    }
    // The fraction is cut towards zero, so 7.9 gives 7 and -7.9 gives -7, while 3e9 gives
    // INT32_MAX.
    return steps <= INT32_MIN ? INT32_MIN : steps >= INT32_MAX ? INT32_MAX : static_cast<int>(steps);
}

} // namespace

void Game::signInGameCenter() {
    // Begun before signIn, so that a status reported during that call finds the process already
    // started. onConnectionStatusChanged ends it.
    startProcess();
    if (plugins_.gameServices) {
        plugins_.gameServices->signIn();
    }
}

void Game::signOutGameCenter() {
    if (plugins_.gameServices) {
        plugins_.gameServices->signOut();
    }
}

bool Game::isSignedInGameCenter() const {
    // False for a missing plug-in as well as for a signed-out player, so callers that have passed
    // this test can use plugins_.gameServices without a null test.
    return plugins_.gameServices && plugins_.gameServices->isSignedIn();
}

std::string Game::getGameCenterAccountId() const {
    return plugins_.gameServices ? plugins_.gameServices->getPlayerId() : "";
}

std::string Game::getGameCenterAccountInfo(const std::string& field) const {
    return plugins_.gameServices ? plugins_.gameServices->getAccountInfo(field) : "";
}

void Game::postLeaderboardScore(const std::string& leaderboard, long score) {
    if (plugins_.gameServices) {
        plugins_.gameServices->submitScore(leaderboard, score);
    }
}

void Game::getLeaderboardScore(const std::string& leaderboard, int timeSpan, int collection) {
    // A signed-out player gets the sign-in instead and the request is not kept, so the caller must
    // ask again once the connection status arrives.
    if (!isSignedInGameCenter()) {
        signInGameCenter();
        return;
    }
    plugins_.gameServices->requestScore(leaderboard, timeSpan, collection);
}

void Game::showLeaderboard(const std::string& leaderboard, bool all) {
    if (!isSignedInGameCenter()) {
        signInGameCenter();
        return;
    }
    // With all set, the leaderboard name is ignored.
    if (all) {
        plugins_.gameServices->showAllLeaderboards();
    } else {
        plugins_.gameServices->showLeaderboard(leaderboard);
    }
}

// Unlike getLeaderboardScore, this does not start a sign-in. The reply is JSON, handled in
// onPlayerCenteredScoresRetrieved.
void Game::getLeaderboardRanking(const std::string& leaderboard) {
    if (plugins_.gameServices) {
        plugins_.gameServices->requestPlayerCenteredScores(leaderboard, kRankingTimeSpan, kRankingCollection,
                                                           kRankingResults);
    }
}

void Game::unlockAchievement(const std::string& achievement) {
    if (plugins_.gameServices) {
        plugins_.gameServices->unlockAchievement(achievement);
    }
}

void Game::incrementAchievement(const std::string& achievement, int steps) {
    if (plugins_.gameServices) {
        plugins_.gameServices->incrementAchievement(achievement, steps);
    }
}

void Game::showAchievements() {
    if (!isSignedInGameCenter()) {
        signInGameCenter();
        return;
    }
    plugins_.gameServices->showAchievements();
}

void Game::playEffect(const std::string& file) {
    AudioManager::getInstance().playSfx(file, false);
}

void Game::showReview(bool force) {
    mayPauseAds();
    if (plugins_.ratingPrompt) {
        plugins_.ratingPrompt->show(force);
    }
}

void Game::showSignificantEventReview(bool showIfDue) {
    if (plugins_.ratingPrompt) {
        plugins_.ratingPrompt->reportSignificantEvent(showIfDue);
    }
}

void Game::review() {
    // The package name is encoded because it becomes a query value, where characters such as &
    // would end it early.
    const std::string address = std::string(BuildSettings::STORE_WEB_ADDRESS) + "store/apps/details?id=" +
                                UrlEncoding::encodeQueryValue(CommonFunction::getInstance().getPackageName());
    mayPauseAds();
    engine::UrlOpener::open(address);
    // The listener is told as soon as the page has been requested; nothing here waits for what the
    // player does there.
    if (storeReviewListener_) {
        storeReviewListener_->onStoreReviewRated();
    }
}

void Game::shareScreenshot(const std::string& text, ShareDoneCallback done) {
    // Only one callback is held at a time. It is stored before the capture starts, because
    // screenshotCallback takes it from the member.
    shareDone_ = std::move(done);
    // The text is captured by value, since the caller's string may be gone when the capture ends.
    // The pointer is only compared until it is known to be the current hub.
    engine::ScreenCapture::capture(SCREENSHOT_FILE, [this, text](bool success, const std::string& path) {
        // The hub may have gone while the capture ran.
        if (Game::instance_ == this) {
            screenshotCallback(success, path, ShareTarget::DEFAULT, text);
        }
    });
}

void Game::screenshotCallback(bool success, const std::string& path, ShareTarget target, const std::string& text) {
    // The callback runs whether or not the capture worked, and before any share screen opens. It
    // is moved out and the member cleared first, so a callback that starts another screenshot
    // share can store a new one without it being wiped here.
    if (shareDone_) {
        const ShareDoneCallback done = std::move(shareDone_);
        shareDone_ = nullptr;
        done(nullptr);
    }
    if (!success) {
        return;
    }
    // The details must be set before share, whose calls carry no picture or caption of their own.
    setGameShareInfo(path, text);
    share(target);
}

void Game::setGameShareInfo(const std::string& imagePath, const std::string& text) {
    CommonFunction::getInstance().setGameShareInfo(LocalizedString("TEXT_APP_NAME"), text,
                                                   LocalizedString("URL_SHARE_ANDROID"), imagePath);
}

void Game::share(ShareTarget target) {
    CommonFunction& bridge = CommonFunction::getInstance();
    switch (target) {
    case ShareTarget::FACEBOOK:
        bridge.showGameShareFacebook();
        break;
    case ShareTarget::LINE:
        bridge.showGameShareLine();
        break;
    case ShareTarget::MAIL:
        bridge.showGameShareMail("");
        break;
    case ShareTarget::TWITTER:
        bridge.showGameShareTwitter();
        break;
    case ShareTarget::INSTAGRAM:
        bridge.showGameShareInstagram();
        break;
    default:
        bridge.showGameShare();
        break;
    }
}

void Game::logInFacebook() {
    if (plugins_.socialLogin) {
        plugins_.socialLogin->logIn();
    }
}

void Game::logOutFacebook() {
    if (plugins_.socialLogin) {
        plugins_.socialLogin->logOut();
    }
}

bool Game::isLoggedInFacebook() const {
    return plugins_.socialLogin && plugins_.socialLogin->isLoggedIn();
}

void Game::showSocialMediaPromotion() {
    // Nothing is stored on this path, so the clock starts only if the game is later opened in
    // another language.
    if (AppEnvironment::deviceLanguage() == JAPANESE) {
        return;
    }
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    const int count = settings.getIntegerForKey(kKeyPromotionCount, 0);
    if (count >= kPromotionMaxShowings) {
        return;
    }
    const long long now = AppEnvironment::now();
    const long long last = settings.getIntegerForKey(kKeyPromotionTime, 0);
    // Zero doubles as "never stored", because it is also the default passed to the read above.
    if (last == 0) {
        // The first return only starts the clock.
        settings.setIntegerForKey(kKeyPromotionTime, static_cast<int>(now));
        settings.flush();
        return;
    }
    // The wait grows with each showing: 86400 seconds after the clock starts for the first, 172800
    // after that for the second, 259200 for the third. The 64-bit kDaySeconds keeps the product in
    // 64 bits.
    if (now - last < (count + 1) * kDaySeconds) {
        return;
    }
    // Count and time are saved before the dialog opens, so a showing counts whichever button the
    // player picks, and even if the app is closed while the dialog is up.
    settings.setIntegerForKey(kKeyPromotionCount, count + 1);
    settings.setIntegerForKey(kKeyPromotionTime, static_cast<int>(now));
    settings.flush();
    mayPauseAds();
    CommonFunction::getInstance().showDialogAds("Velmora", LocalizedString("TEXT_SOCIAL_MEDIA_PROMOTION_MESSAGE"),
                                                LocalizedString("TEXT_CANCEL"), LocalizedString("TEXT_OK"),
                                                LocalizedString("URL_SOCIAL_MEDIA_PROMOTION_PAGE"));
}

void Game::onCommonCallback(const std::string& key, const std::string& value) {
    // Works through instance_ and returns when there is no hub, so a late callback is dropped.
    Game* hub = instance_;
    if (hub == nullptr) {
        return;
    }
    // The first match wins, and a match needs its listener too: a "GameShare" key with no share
    // listener set falls through and can still reach commonListener_.
    if (hub->socialShareListener_ && key.find("GameShare") != std::string::npos) {
        // Only the exact text "1" is a success; an empty value or "true" counts as a failure.
        if (value == "1") {
            hub->socialShareListener_->onShareSuccess();
        } else {
            hub->socialShareListener_->onShareFailure();
        }
    } else if (hub->gameCenterListener_ && key.find("GameCenter_Rank") != std::string::npos) {
        // The whole key is passed on, so the listener can tell leaderboards apart. A value without
        // digits arrives as rank 0.
        hub->gameCenterListener_->onGameCenterRankRetrieved(key, readDecimal(value));
    } else if (hub->commonListener_) {
        hub->commonListener_->onCommonEvent(key, value);
    }
}

void Game::onConnectionStatusChanged(int status) {
    // Ends the process begun by signInGameCenter for every status, good or bad, and also when no
    // listener is set.
    stopProcess();
    if (gameCenterListener_) {
        gameCenterListener_->onGameCenterConnectionStatusChanged(status);
    }
}

void Game::onScoreSubmitted(const std::string& leaderboard, long score, bool dailyBest, bool weeklyBest,
                            bool allTimeBest) {
    if (gameCenterListener_) {
        gameCenterListener_->onGameCenterScoreSubmitted(leaderboard, score, dailyBest, weeklyBest, allTimeBest);
    }
}

void Game::onScoreRetrieved(const std::string& leaderboard, int timeSpan, int collection, long score) {
    if (gameCenterListener_) {
        gameCenterListener_->onGameCenterScoreRetrieved(leaderboard, timeSpan, collection, score);
    }
}

void Game::onPlayerCenteredScoresRetrieved(const std::string& leaderboard, int /*timeSpan*/, int /*collection*/,
                                           const std::string& json) {
    const auto rank = PlayerCenteredScores::parseRank(json);
    if (rank && gameCenterListener_) {
        // Builds the kind of key onCommonCallback looks for, so the listener sees one form from
        // both routes: leaderboard "weekly" becomes "GameCenter_Rank_weekly". A reply without a
        // readable rank is not reported at all.
        gameCenterListener_->onGameCenterRankRetrieved("GameCenter_Rank_" + leaderboard, *rank);
    }
}

void Game::onIncrementalAchievementUnlocked(const std::string& achievement) {
    if (gameCenterListener_) {
        gameCenterListener_->onGameCenterIncrementalAchievementUnlocked(achievement);
    }
}

void Game::onIncrementalAchievementStepped(const std::string& achievement, double steps) {
    if (gameCenterListener_) {
        gameCenterListener_->onGameCenterIncrementalAchievementStepped(achievement, truncateSteps(steps));
    }
}

void Game::onAchievementUnlocked(const std::string& achievement, bool newlyUnlocked) {
    if (gameCenterListener_) {
        gameCenterListener_->onGameCenterAchievementUnlocked(achievement, newlyUnlocked);
    }
}

void Game::onSavedGameWritten(bool success) {
    DataManager::getInstance().onSaveGameData(success);
}

void Game::onSavedGameLoaded(const std::string& data, const std::string& error) {
    // An empty error text means success. Data is then handed on even if it is empty itself, so
    // DataManager has to cope with that.
    if (error.empty()) {
        DataManager::getInstance().onLoadGameData(data);
    }
}

void Game::onRatingChosen() {
    if (storeReviewListener_) {
        storeReviewListener_->onStoreReviewRated();
    }
}

void Game::onRatingDeclined() {
    if (storeReviewListener_) {
        storeReviewListener_->onStoreReviewPostponed();
    }
}

void Game::onRatingRemindLater() {
    // The listener has a single call for both answers and cannot tell "later" from "no".
    onRatingDeclined();
}
