/*
 * Drives the hub through startup, plug-in callbacks, sharing, store review and the timed
 * promotion, and compares what it asks of the outside with expected lists. HubSandbox puts
 * recording fakes in place of the bridge, plug-ins and HTTP client, and they write to one shared
 * log, which shows the order of calls across them. The first call to hub() builds and initialises
 * the hub, so fakes and settings that affect startup must be in place before it. Tests of later
 * behaviour then clear the log or the bridge's calls to leave startup out. Work posted to the main
 * thread waits until runPending() is called.
 */
#include "HubSandbox.h"

#include "app/CommonListener.h"
#include "app/SocialShareListener.h"
#include "app/StoreReviewListener.h"
#include "desktop/standin/DesktopPlugins.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Renderer.h"
#include "model/GameCenterListener.h"
#include "model/GameManager.h"
#include "platform/AdsManager.h"
#include "services/LocalizedString.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Log = std::vector<std::string>;

// Clears what an earlier trip to another screen left, so that the next one shows whether it warned
// the ad manager: a return from a screen the game itself opened shows no interstitial.
void forgetAdPause() {
    AdsManager::getInstance().resume();
}

// Tells something only after forgetAdPause(), because a pause left by an earlier step would also
// read as true here.
bool adPauseWarned() {
    return AdsManager::getInstance().isPausePending();
}

// Turns each callback into one line of text, so that a test compares a whole sequence, including
// its order and missing calls, with a single expectation. Flags are written as digits: true,
// false, true becomes 101.
class RecordingGameCenterListener : public GameCenterListener {
public:
    void onGameCenterConnectionStatusChanged(int status) override {
        events.push_back("status(" + std::to_string(status) + ")");
    }
    void onGameCenterScoreSubmitted(const std::string& name, long score, bool a, bool b, bool c) override {
        events.push_back("submitted(" + name + "|" + std::to_string(score) + "|" + std::to_string(a) +
                         std::to_string(b) + std::to_string(c) + ")");
    }
    void onGameCenterScoreRetrieved(const std::string& name, int span, int type, long score) override {
        events.push_back("retrieved(" + name + "|" + std::to_string(span) + "|" + std::to_string(type) + "|" +
                         std::to_string(score) + ")");
    }
    void onGameCenterRankRetrieved(const std::string& name, int rank) override {
        events.push_back("rank(" + name + "|" + std::to_string(rank) + ")");
    }
    void onGameCenterIncrementalAchievementStepped(const std::string& name, int steps) override {
        events.push_back("stepped(" + name + "|" + std::to_string(steps) + ")");
    }
    void onGameCenterAchievementUnlocked(const std::string& name, bool newly) override {
        events.push_back("unlocked(" + name + "|" + std::to_string(newly) + ")");
    }
    Log events;
};

// Plays three listener roles with one event list, so a test sees which role an event reached and
// in what order across the roles.
class RecordingListeners : public CommonListener, public SocialShareListener, public StoreReviewListener {
public:
    void onCommonEvent(const std::string& key, const std::string& value) override {
        events.push_back("common(" + key + "|" + value + ")");
    }
    void onShareSuccess() override { events.push_back("shareSuccess"); }
    void onShareFailure() override { events.push_back("shareFailure"); }
    void onStoreReviewRated() override { events.push_back("rated"); }
    void onStoreReviewPostponed() override { events.push_back("postponed"); }
    Log events;
};

TEST(Game, InitRunsEachStepOnceInItsOrder) {
    HubSandbox sandbox;
    // The module reports 7201 seconds of sleep, which must show below as slices of 3600, 3600 and
    // 1 followed by a single save.
    sandbox.useIdleModule(7201);
    Game& game = sandbox.hub();
    // The whole log is compared, so an extra, missing or moved step fails. The bridge's callback
    // is null from the constructor on and is set only after the web view and the ads, and the idle
    // module comes after that.
    const Log expected = {
        "bridge.setCommonCallback(null)", // by the constructor
        "http.Timestamp",
        "socialLogin.init",
        "ratingPrompt.init",
        "gameServices.init",
        "bridge.initLoadingIndicator",
        "bridge.initGameShare",
        "bridge.setGameShareInfo",
        "http.PLOVA",
        "bridge.initWebView",
        "bridge.initAdmob",
        "bridge.createAdmobBanner",
        "bridge.createAdmobBanner",
        "bridge.setCommonCallback(set)",
        "idle.init",
        "idle.loadLocalTime",
        "idle.processAddScore(3600)",
        "idle.processAddScore(3600)",
        "idle.processAddScore(1)",
        "idle.save",
    };
    EXPECT_EQ(sandbox.log, expected);
    EXPECT_TRUE(game.isInitialised());
    ASSERT_NE(game.getGameManager(), nullptr);
    EXPECT_NE(game.getIdleModule(), nullptr);
    EXPECT_EQ(sandbox.gameServices->listener, &game);
    EXPECT_EQ(sandbox.ratingPrompt->listener, &game);
    EXPECT_TRUE(sandbox.bridge.commonCallback);
    const auto shareInfo = sandbox.bridge.callsStartingWith("setGameShareInfo");
    ASSERT_EQ(shareInfo.size(), 1u);
    EXPECT_EQ(shareInfo[0].rfind("setGameShareInfo(Title|Desc|", 0), 0u);
    // The third field is left unchecked: only the start and the last 11 characters, the length of
    // "|share.png)", are compared.
    EXPECT_EQ(shareInfo[0].substr(shareInfo[0].size() - 11), "|share.png)");
    EXPECT_FALSE(game.isVideoPlaying());

    // A second init must do nothing, so the log may not grow.
    game.init();
    EXPECT_EQ(sandbox.log.size(), expected.size());
}

TEST(Game, CodeRunningInsideInitReachesTheSameHub) {
    HubSandbox sandbox;
    Game* seenDuringInit = nullptr;
    // Starts as true so that the check for false below also proves that the factory ran.
    bool gameManagerYet = true;
    // The factory is called in the middle of init, so getInstance() is entered again before the
    // first call has returned. It must hand out the hub under construction and not start another.
    // The factory returns no module, so init also has to complete without one.
    IdleModule::setFactory([&] {
        seenDuringInit = Game::getInstance();
        gameManagerYet = seenDuringInit->getGameManager() != nullptr;
        return std::unique_ptr<IdleModule>();
    });
    Game* game = Game::getInstance();
    EXPECT_EQ(seenDuringInit, game);
    EXPECT_FALSE(gameManagerYet); // the game manager comes after the idle module
    EXPECT_EQ(Game::getInstance(), game);
}

// The release market is looked at before the device language: a Japanese device gets
// initAdGeneration in the ordinary release but initAdmob in the China release.
TEST(Game, AdNetworksAreChosenByMarket) {
    struct Case {
        bool chinaRelease;
        int device;
        const char* network;
        Log rectangle;
    };
    // Japan has networks of its own; China has AdMob's rectangle high on the screen.
    const Case cases[] = {{false, ENGLISH, "initAdmob", {"createAdmobBanner(1|724)"}},
                          {false, CHINESE_SIMPLIFIED, "initAdmob", {"createAdmobBanner(1|724)"}},
                          {false, JAPANESE, "initAdGeneration", {}},
                          {true, JAPANESE, "initAdmob", {"createAdmobBanner(1|250)"}},
                          {true, ENGLISH, "initAdmob", {"createAdmobBanner(1|250)"}}};
    for (const Case& c : cases) {
        HubSandbox sandbox;
        // Both settings are read while the hub starts, so they must be made before hub().
        sandbox.bridge.chinaRelease = c.chinaRelease;
        sandbox.deviceLanguage = c.device;
        sandbox.hub();
        // The prefix matches the start call of either network, so a list with one entry also
        // proves that the other was not started.
        EXPECT_EQ(sandbox.bridge.callsStartingWith("initAd"), Log{c.network}) << c.chinaRelease << " " << c.device;
        // Startup may create another banner too; the first argument 1 in the prefix picks out the
        // rectangle. An empty list means that none was created.
        EXPECT_EQ(sandbox.bridge.callsStartingWith("createAdmobBanner(1|"), c.rectangle);
    }
}

TEST(Game, SleepTimeIsCreditedAnHourAtATime) {
    struct Case {
        int sleep;
        Log slices;
    };
    // Zero and negative sleep give no slice at all, and exactly 3600 gives one slice with no empty
    // remainder after it. The save happens in every case, even with nothing credited.
    const Case cases[] = {{0, {}},
                          {-5, {}},
                          {3600, {"idle.processAddScore(3600)"}},
                          {3601, {"idle.processAddScore(3600)", "idle.processAddScore(1)"}}};
    for (const Case& c : cases) {
        HubSandbox sandbox;
        sandbox.useIdleModule(c.sleep);
        sandbox.hub();
        EXPECT_EQ(sandbox.logged("idle.processAddScore"), c.slices) << c.sleep;
        EXPECT_EQ(sandbox.logged("idle.save"), Log{"idle.save"});
    }
}

TEST(Game, OperationsNeedingAPlayerSignInFirst) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    // Changed only after hub() has run, since the fake service does not exist until the plug-in
    // factory is called during startup.
    sandbox.gameServices->signedIn = false;
    const std::function<void()> operations[] = {[&] { game.getLeaderboardScore("board", 1, 0); },
                                                [&] { game.showLeaderboard("board", false); },
                                                [&] {
                                                    game.showAchievements();
                                                }};
    // While signed out, the request itself must not reach the service: the log may hold the
    // sign-in and nothing else. Signing in leads to another screen, so the ad manager has to be
    // warned as well.
    for (const auto& operation : operations) {
        forgetAdPause();
        sandbox.log.clear();
        operation();
        EXPECT_EQ(sandbox.log, Log{"gameServices.signIn"});
        EXPECT_TRUE(adPauseWarned());
    }

    sandbox.gameServices->signedIn = true;
    sandbox.log.clear();
    game.retrieveScore("board", 1, 0);
    game.showLeaderboard("board", false);
    game.showLeaderboard("", true);
    game.showAchievements();
    game.submitScore("board", 42);
    game.retrieveRanking("board");
    game.unlockAchievement("a");
    game.incrementAchievement("b", 3);
    // Once signed in, the same kinds of request go straight through with no further sign-in. An
    // empty board name opens the list of all leaderboards. A ranking is requested as
    // player-centred scores, whose JSON answer comes back through
    // onPlayerCenteredScoresRetrieved().
    EXPECT_EQ(sandbox.log,
              (Log{"gameServices.requestScore(board|1|0)", "gameServices.showLeaderboard(board)",
                   "gameServices.showAllLeaderboards", "gameServices.showAchievements",
                   "gameServices.submitScore(board|42)", "gameServices.requestPlayerCenteredScores(board|2|2|1)",
                   "gameServices.unlockAchievement(a)", "gameServices.incrementAchievement(b|3)"}));
    EXPECT_EQ(game.getGameCenterAccountId(), "player-7");
    EXPECT_EQ(game.getGameCenterAccountInfo("name"), "info:name");
}

TEST(Game, PlugInEventsReachTheListenerOnlyWhenOneIsSet) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    RecordingGameCenterListener listener;
    // With no listener the two events below must be dropped quietly. They are not kept for later
    // either: the final list holds status(1) and the submitted score only once.
    game.setGameCenterListener(nullptr);
    game.onConnectionStatusChanged(1);
    game.onScoreSubmitted("board", 10, true, false, true);

    game.setGameCenterListener(&listener);
    game.onConnectionStatusChanged(1);
    game.onScoreSubmitted("board", 10, true, false, true);
    game.onScoreRetrieved("board", 2, 0, 99);
    // Steps arrive as a floating-point number and are passed on as int: 2.9 is cut to 2, and 1e300
    // stops at 2147483647. A plain cast of a value that large would be undefined behaviour in C++.
    game.onIncrementalAchievementStepped("a", 2.9);
    game.onIncrementalAchievementStepped("a", 1e300);
    game.onAchievementUnlocked("b", true);
    EXPECT_EQ(listener.events, (Log{"status(1)", "submitted(board|10|101)", "retrieved(board|2|0|99)", "stepped(a|2)",
                                    "stepped(a|2147483647)", "unlocked(b|1)"}));
}

TEST(Game, PlayerCenteredScoresGiveTheRankOnlyForOneObjectWithANumericRank) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    RecordingGameCenterListener listener;
    game.setGameCenterListener(&listener);
    struct Case {
        const char* json;
        const char* expected; // empty: no rank
    };
    // A rank is reported only for an array holding exactly one object whose rank is a number that
    // fits an int. So 12.0 counts as 12, while the string "12", the bare number in [12], 1e20 and
    // -3e9 (below -2147483648) give nothing. The reported name is the board's name behind the
    // prefix GameCenter_Rank_.
    const Case cases[] = {
        {R"([{"rank":12}])", "rank(GameCenter_Rank_kobaru_score_ranking|12)"},
        {R"([{"rank":12.0}])", "rank(GameCenter_Rank_kobaru_score_ranking|12)"},
        {R"([{"rank":3,"score":900}])", "rank(GameCenter_Rank_kobaru_score_ranking|3)"},
        {"[]", ""},
        {R"([{"rank":1},{"rank":2}])", ""},
        {R"([{"rank":"12"}])", ""},
        {"[12]", ""},
        {R"([{"rank":1e20}])", ""},
        {R"([{"rank":-3e9}])", ""},
        {R"([{"score":5}])", ""},
        {R"({"rank":12})", ""},
        {"not json", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        listener.events.clear();
        game.onPlayerCenteredScoresRetrieved("kobaru_score_ranking", 2, 2, c.json);
        // An empty expected text stands for no event at all, not for an event with empty text.
        EXPECT_EQ(listener.events, *c.expected ? Log{c.expected} : Log{}) << c.json;
    }

    // A reply nested far too deep is refused without running out of stack.
    listener.events.clear();
    game.onPlayerCenteredScoresRetrieved("kobaru_score_ranking", 2, 2, std::string(1'000'000, '['));
    // The brackets balance here, unlike in the input before, so bad syntax cannot be the reason
    // for refusing it; only the depth or the missing object can.
    game.onPlayerCenteredScoresRetrieved("kobaru_score_ranking", 2, 2,
                                         std::string(500'000, '[') + std::string(500'000, ']'));
    EXPECT_TRUE(listener.events.empty());
}

TEST(Game, CommonCallbackGoesToShareThenRankThenCommonListener) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    RecordingGameCenterListener ranks;
    RecordingListeners others;
    game.setGameCenterListener(&ranks);
    game.setSocialShareListener(&others);
    game.setCommonListener(&others);

    // A share result of "1" means success and "0" failure, under either share key. Rank keys are
    // recognised by how they begin and passed on unchanged, and a value that is not a number
    // becomes rank 0. An event taken by a specific listener does not reach the common one as well,
    // which is why only Other shows up there.
    sandbox.bridge.commonCallback("GameShare", "1");
    sandbox.bridge.commonCallback("onGameShareDone", "0");
    sandbox.bridge.commonCallback("GameCenter_Rank", "17");
    sandbox.bridge.commonCallback("GameCenter_Rank_x", "abc");
    sandbox.bridge.commonCallback("Other", "v");
    EXPECT_EQ(others.events, (Log{"shareSuccess", "shareFailure", "common(Other|v)"}));
    EXPECT_EQ(ranks.events, (Log{"rank(GameCenter_Rank|17)", "rank(GameCenter_Rank_x|0)"}));

    // Without the specific listener a key falls through to the common one.
    game.setSocialShareListener(nullptr);
    game.setGameCenterListener(nullptr);
    others.events.clear();
    // The static entry point finds the hub and its current listeners by itself, so clearing a
    // listener takes effect from the next event on.
    Game::onCommonCallback("GameShare", "1");
    Game::onCommonCallback("GameCenter_Rank", "5");
    EXPECT_EQ(others.events, (Log{"common(GameShare|1)", "common(GameCenter_Rank|5)"}));
}

TEST(Game, ShareTargetsPickTheirChannel) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    // Values outside the known targets, such as 7 and -1, end in the same general share call as
    // target 0.
    const std::pair<int, const char*> cases[] = {
        {0, "showGameShare"},       {1, "showGameShareFacebook"}, {2, "showGameShareLine"},
        {3, "showGameShareMail()"}, {4, "showGameShareTwitter"},  {5, "showGameShareInstagram"},
        {7, "showGameShare"},       {-1, "showGameShare"},
    };
    for (const auto& [target, call] : cases) {
        // Cleared for each target so that the single expected entry also rules out a second
        // channel being opened.
        sandbox.bridge.calls.clear();
        game.share(static_cast<ShareTarget>(target));
        EXPECT_EQ(sandbox.bridge.calls, Log{call}) << target;
    }
}

// Stands in for the window's renderer: answers a capture as having written the file, or not.
class CapturingRenderer : public engine::Renderer {
public:
    explicit CapturingRenderer(bool writes) : writes_(writes) {}
    void render(const engine::DrawList&, const engine::GLView&) override {}
    // No file is produced even when the answer is true, so these tests cover what the hub does
    // with the answer and not the picture itself.
    bool captureFrame(const std::string&) override { return writes_; }

private:
    bool writes_;
};

TEST(Game, ScreenshotIsSharedWithTheLocalizedTitleAndLink) {
    // Declared before the sandbox because locals are destroyed in reverse order: the director is
    // given a plain pointer to this renderer, which therefore has to outlive the rig.
    CapturingRenderer renderer(true);
    HubSandbox sandbox;
    sandbox.rig().director().setRenderer(&renderer);
    Game& game = sandbox.hub();
    sandbox.bridge.calls.clear();
    std::vector<engine::Ref*> doneWith;
    // The capture is put off, so the callback has not run when this call returns. It runs during
    // runPending() and receives a null sender.
    game.shareScreenshot("My box", [&](engine::Ref* sender) { doneWith.push_back(sender); });
    EXPECT_TRUE(doneWith.empty());
    sandbox.runPending();
    EXPECT_EQ(doneWith, std::vector<engine::Ref*>{nullptr});
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + "screenshot.png";
    EXPECT_EQ(sandbox.bridge.calls, (Log{"setGameShareInfo(" + LocalizedString("TEXT_APP_NAME") + "|My box|" +
                                             LocalizedString("URL_SHARE_ANDROID") + "|" + path + ")",
                                         "showGameShare"}));
    // A further result must not call the waiting callback again: it is used up by the first one,
    // so the count stays at 1.
    game.screenshotCallback(true, path, ShareTarget::DEFAULT, "again");
    EXPECT_EQ(doneWith.size(), 1u);
}

TEST(Game, AScreenshotThatWasNotWrittenEndsTheWaitButSharesNothing) {
    CapturingRenderer failing(false);
    // Covers both ways to end up without a picture: no renderer at all, and a renderer that
    // reports failure. The caller must still be called back exactly once, or it would wait for
    // good, and nothing may reach the share calls.
    for (engine::Renderer* renderer : std::vector<engine::Renderer*>{nullptr, &failing}) {
        SCOPED_TRACE(renderer == nullptr ? "no renderer" : "a renderer that cannot write");
        HubSandbox sandbox;
        sandbox.rig().director().setRenderer(renderer);
        Game& game = sandbox.hub();
        sandbox.bridge.calls.clear();
        int done = 0;
        game.shareScreenshot("My box", [&](engine::Ref*) { ++done; });
        sandbox.runPending();
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(sandbox.bridge.calls.empty());
    }
}

TEST(Game, StorePageCarriesThePackageNameEncoded) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    RecordingListeners listener;
    game.setStoreReviewListener(&listener);
    Log opened;
    // Reports the page as opened without leaving the test, and writes to the shared log so that
    // other calls made by review() would show up beside it.
    engine::UrlOpener::install([&](const std::string& url) {
        sandbox.log.push_back("open");
        opened.push_back(url);
        return true;
    });
    // The second name contains characters with a meaning in a query. Left as it is, its & would
    // end the id parameter after a.b, so it has to appear as %26 and the = as %3D.
    const std::pair<const char*, const char*> cases[] = {{"com.example.app", "?id=com.example.app"},
                                                         {"a.b&c=d", "?id=a.b%26c%3Dd"}};
    for (const auto& [package, query] : cases) {
        sandbox.bridge.packageName = package;
        opened.clear();
        forgetAdPause();
        sandbox.log.clear();
        game.review();
        // Stops the test here if nothing was opened, since the lines below read the first entry.
        ASSERT_EQ(opened.size(), 1u);
        const std::string suffix = std::string("store/apps/details") + query;
        EXPECT_EQ(opened[0].substr(opened[0].size() - suffix.size()), suffix);
        EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
        EXPECT_EQ(sandbox.log, Log{"open"});
        EXPECT_TRUE(adPauseWarned());
    }
    // Opening the store page counts as having rated, with no answer from the store awaited, so two
    // visits give two events.
    EXPECT_EQ(listener.events, (Log{"rated", "rated"}));
}

TEST(Game, RatingPromptAndItsAnswers) {
    HubSandbox sandbox;
    Game& game = sandbox.hub();
    RecordingListeners listener;
    forgetAdPause();
    sandbox.log.clear();
    game.showReview(true);
    EXPECT_TRUE(adPauseWarned());
    game.showSignificantEventReview(false);
    EXPECT_EQ(sandbox.log, (Log{"ratingPrompt.show(force)", "ratingPrompt.significantEvent"}));

    game.onRatingChosen(); // no listener yet: nothing
    game.setStoreReviewListener(&listener);
    game.onRatingChosen();
    game.onRatingDeclined();
    game.onRatingRemindLater();
    game.onRatingDialogShown();
    // Declining and asking to be reminded later are both reported as postponed, and the dialog
    // merely being shown is not reported. The answer given before the listener was set is lost, so
    // rated appears once.
    EXPECT_EQ(listener.events, (Log{"rated", "postponed", "postponed"}));
}

TEST(Game, SavedGameAnswersReachTheSaveStore) {
    HubSandbox sandbox;
    sandbox.hub();
    Game& game = sandbox.hub();
    // The second argument is the error text. Data that comes with an error must be ignored, so
    // KEY_OLD may not turn up in the save below.
    game.onSavedGameLoaded(R"({"KEY_OLD":"1"})", "not found");
    game.onSavedGameLoaded(R"({"KEY_A":"5"})", "");
    // In cloud mode a save sends the whole set of values, not just the new one: KEY_A from the
    // accepted answer is written together with KEY_B. Had loading replaced nothing, only KEY_B
    // would be there.
    DataManager::getInstance().setStorageMode(CLOUD);
    DataManager::getInstance().saveDataCloud("KEY_B", "6");
    EXPECT_EQ(sandbox.gameServices->savedData, R"({"KEY_A":"5","KEY_B":"6"})");
}

// Gives the promotion tests a clock that moves only through after(), next to two separate counts:
// dialogs actually requested from the bridge, and the number kept in the settings.
class PromotionTest : public ::testing::Test {
protected:
    int shown() const { return static_cast<int>(sandbox.bridge.callsStartingWith("showDialogAds").size()); }
    int storedCount() {
        return engine::UserDefault::getInstance().getIntegerForKey("KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT", 0);
    }
    void after(long long seconds) { sandbox.now += seconds; }

    HubSandbox sandbox;
    static constexpr long long kDay = 86400;
};

// Each wait starts from the previous dialog and not from the first return, so the dialogs come 1,
// 3 and 6 days after the start. Each limit is tried one second early and then exactly on time.
TEST_F(PromotionTest, ShowsAfterOneTwoAndThreeDaysThenNever) {
    sandbox.hub();
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 0); // the first return only starts the clock
    after(kDay - 1);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 0);
    after(1);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(storedCount(), 1);
    // Asking again at the same moment shows nothing, because the two-day wait began with the
    // dialog just shown.
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 1);
    after(2 * kDay - 1);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 1);
    after(1);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 2);
    after(3 * kDay - 1);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 2);
    after(1);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 3);
    // After the third dialog no length of time brings another, and the stored count stays at 3.
    after(100 * kDay);
    Game::showSocialMediaPromotion();
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(storedCount(), 3);

    const std::string expected = "showDialogAds(Velmora|" + LocalizedString("TEXT_SOCIAL_MEDIA_PROMOTION_MESSAGE") +
                                 "|" + LocalizedString("TEXT_CANCEL") + "|" + LocalizedString("TEXT_OK") + "|" +
                                 LocalizedString("URL_SOCIAL_MEDIA_PROMOTION_PAGE") + ")";
    EXPECT_EQ(sandbox.bridge.callsStartingWith("showDialogAds")[0], expected);
}

TEST_F(PromotionTest, PausesAdsBeforeTheDialog) {
    sandbox.hub();
    // This call only starts the clock; without it, the call a day later would be the first one and
    // show nothing.
    Game::showSocialMediaPromotion();
    after(kDay);
    forgetAdPause();
    sandbox.log.clear();
    Game::showSocialMediaPromotion();
    EXPECT_EQ(sandbox.log, Log{"bridge.showDialogAds"});
    EXPECT_TRUE(adPauseWarned());
}

TEST_F(PromotionTest, NeverRunsOnAJapaneseDevice) {
    sandbox.deviceLanguage = JAPANESE;
    sandbox.hub();
    // Ten days are more than the six in which other devices see all three dialogs.
    for (int day = 0; day < 10; ++day) {
        Game::showSocialMediaPromotion();
        after(kDay);
    }
    EXPECT_EQ(shown(), 0);
    // Neither key may exist, so the language check has to come before the clock is started, not
    // just before the dialog.
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("KEY_SOCIAL_MEDIA_PROMOTION_TIME"));
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT"));
}

// The real game manager and the desktop game services: the score goes in, the rank comes back.
TEST(GameRankFlow, SubmittedScoreComesBackAsTheRankOfTheGameManager) {
    HubSandbox sandbox;
    // Replaces the sandbox's factory and so must come before hub(). The fake services are then
    // never created, and sandbox.gameServices stays null in this test.
    Game::setPluginFactory(desktopPlugins);
    Game& game = sandbox.hub();
    game.signInGameCenter();
    game.postLeaderboardScore(GameManager::LEADERBOARD, 500);
    // Work run from the queue may post further work, such as the rank request after a submitted
    // score, so several rounds are run to let the chain finish.
    for (int i = 0; i < 3; ++i) {
        sandbox.runPending();
    }
    EXPECT_EQ(game.getGameManager()->getCurrRank(), 1);
    // A lower score must not cost the player the place earned with 500.
    game.postLeaderboardScore(GameManager::LEADERBOARD, 300);
    for (int i = 0; i < 3; ++i) {
        sandbox.runPending();
    }
    EXPECT_EQ(game.getGameManager()->getCurrRank(), 1) << "the lone player's one row is their best";
}

} // namespace
