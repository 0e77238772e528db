/*
 * Drives the application delegate by hand through launch, background and foreground, and checks
 * the effects on the director, the music, the ads, the reminder and the hub. The fixture's sandbox
 * records outgoing calls in one log, so most tests launch, clear that log, make a few trips and
 * compare what was written. Comparing the whole log also pins the order of the calls. Time moves
 * only when a test steps or advances the sandbox's rig, which is how delayed effects are told from
 * immediate ones. The last two tests start from the startup hook instead of a delegate of their
 * own.
 */
#include "HubSandbox.h"

#include "app/AppDelegate.h"
#include "app/AppStartup.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "model/GameManager.h"
#include "platform/AdsManager.h"
#include "services/LocalizedString.h"
#include "support/FreshProcessState.h"
#include "ui/NoticeLayer.h"

#include <gtest/gtest.h>

namespace {

using engine::Director;
using engine::ResolutionPolicy;
using Log = std::vector<std::string>;

class AppDelegateTest : public ::testing::Test {
protected:
    // A launched app with a running scene and music playing.
    void launch() {
        // The factory has to be in place before the launch call, which takes its first scene from
        // it. The log is cleared last, so a test sees nothing of the launch itself.
        AppDelegate::setFirstSceneFactory([] { return engine::Scene::create(); });
        app.applicationDidFinishLaunching();
        sandbox.rig().step();
        music = AudioManager::getInstance().playBgm("sounds/NSR-468-18.mp3", true);
        sandbox.log.clear();
    }
    // Looks the track up by the id playBgm returned, so it means something only after launch(),
    // which replaces the initial -1.
    bool musicPaused() const {
        return engine::AudioEngine::current().getState(music) == engine::AudioEngine::State::Paused;
    }
    // One trip to the background and back.
    void leaveAndReturn() {
        // The 0.1 s is longer than the 0.05 s an interstitial waits on the scene, so one that is
        // due has been requested by the time this returns.
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        sandbox.rig().advance(0.1);
    }
    // Joins the calls of both networks, grouped by network and not by time: a count or a single
    // entry can be relied on, the order between networks cannot.
    Log interstitialCalls() const {
        Log calls = sandbox.bridge.callsStartingWith("showAdmobInterstitial");
        const Log imobile = sandbox.bridge.callsStartingWith("showImobile");
        calls.insert(calls.end(), imobile.begin(), imobile.end());
        return calls;
    }
    int interstitials() const { return static_cast<int>(interstitialCalls().size()); }

    // Declared before the delegate, so the sandbox is built first and destroyed last, and the
    // delegate never outlives it.
    HubSandbox sandbox;
    AppDelegate app;
    int music = -1;
};

TEST_F(AppDelegateTest, AsksForAFullColourContextWithDepthAndStencil) {
    const engine::GLContextAttrs attrs = app.glContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppDelegateTest, ResolutionPolicyFollowsTheFrameShape) {
    struct Case {
        engine::Size frame;
        ResolutionPolicy policy;
        engine::Size visible;
    };
    // Visible size is the frame scaled to the fixed side of a 640 x 1024 design: 1920 x 640 / 1080
    // = 1137.78 high, and 1536 x 1024 / 2048 = 768 wide. The 640 x 960 frame is also wider in
    // shape than the design (0.667 against 0.625) but still keeps its width, so the switch to
    // fixed height lies somewhere between 0.667 and 0.75.
    const Case cases[] = {
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {640, 1137.78f}},
        {{1536, 2048}, ResolutionPolicy::FixedHeight, {768, 1024}},
        {{640, 960}, ResolutionPolicy::FixedWidth, {640, 960}},
    };
    for (const Case& c : cases) {
        // Each case is a launch of its own: the previous hub goes, and the view with the case's
        // frame is set before the delegate looks for one.
        Game::destroyInstance();
        Director::getInstance().setOpenGLView(std::make_unique<engine::GLView>("device", c.frame));
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        const engine::GLView& view = *Director::getInstance().getOpenGLView();
        EXPECT_EQ(view.getResolutionPolicy(), c.policy) << c.frame.width;
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 640);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, 1024);
        EXPECT_NEAR(Game::SCREEN_SIZE.width, c.visible.width, 0.01f);
        EXPECT_NEAR(Game::SCREEN_SIZE.height, c.visible.height, 0.01f);
    }
}

TEST_F(AppDelegateTest, LaunchBringsUpTheHubInReleaseModeAndRunsTheFirstScene) {
    Director& director = Director::getInstance();
    // Every setting checked below is first given a different value, so the expectations hold only
    // if the launch itself sets them. With no view present, the delegate has to create one.
    director.setOpenGLView(nullptr);
    director.setDisplayStats(true);
    director.setAnimationInterval(0.5);
    auto& files = engine::FileUtils::getInstance();
    const auto roots = files.getResourceRoots();
    files.reset();
    files.setResourceRoots(roots);
    engine::Scene* first = nullptr;
    AppDelegate::setFirstSceneFactory([&] { return first = engine::Scene::create(); });

    EXPECT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getViewName(), "Kobaru");
    EXPECT_TRUE(Game::getInstance()->isInitialised());
    EXPECT_EQ(Game::getInstance()->getMode(), GameMode::RELEASE);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(files.getSearchPaths().back(), "artworks/");
    sandbox.rig().step();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(director.getRunningScene(), first);
    // The launch does not count as a return to the foreground.
    EXPECT_EQ(app.getForegroundCount(), 0);
}

TEST_F(AppDelegateTest, ReminderIsFor2100OfTheNextDay) {
    struct Case {
        int hour;
        int minute;
        int delay;
    };
    // Minutes from the given time to 21:00 on the following day, even when today's 21:00 is still
    // ahead: 20:30 gives 30 + 1440 = 1470, 23:59 gives 1 + 1260 = 1261, and exactly 21:00 gives a
    // full 1440.
    const Case cases[] = {{20, 30, 1470}, {0, 0, 2700}, {23, 59, 1261}, {21, 0, 1440}, {9, 15, 2145}};
    launch();
    for (const Case& c : cases) {
        sandbox.setLocalTime(2026, 6, 1, c.hour, c.minute);
        sandbox.log.clear();
        app.applicationDidEnterBackground();
        EXPECT_EQ(sandbox.logged("notifications.schedule"),
                  Log{"notifications.schedule(DAILY_2100|" + std::to_string(c.delay) + "|0|repeat|1440)"})
            << c.hour << ":" << c.minute;
        app.applicationWillEnterForeground();
    }
    // Hour 24 counts as midnight, with the same 2700 minutes (45 hours) as 0:00.
    EXPECT_EQ(AppDelegate::dailyReminderDelayMinutes(24, 0), 2700);
}

TEST_F(AppDelegateTest, ReminderUsesOneOfTheThreeWordings) {
    launch();
    const LocaleManager& texts = LocaleManager::getInstance();
    const Log wordings = {texts.getString("TEXT_NOTIFICATION_DAILY_2100", std::vector<int>{0}),
                          texts.getString("TEXT_NOTIFICATION_DAILY_2100", std::vector<int>{1}),
                          texts.getString("TEXT_NOTIFICATION_DAILY_2100", std::vector<int>{2})};
    // The same draws in the same order pick the wording: the generator value mod 3.
    GameRandom::seed(5);
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        expected.push_back(wordings[GameRandom::next() % 3]);
    }
    // Seeded again after the launch and after the expected list is drawn, so the first trip starts
    // at the first draw. The match over 12 trips also requires that a round trip takes exactly one
    // value from this generator.
    GameRandom::seed(5);
    for (const std::string& wording : expected) {
        app.applicationDidEnterBackground();
        EXPECT_EQ(sandbox.reminderMessage, wording);
        app.applicationWillEnterForeground();
    }
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopPausesSoundAndAdsAndSavesTheIdleClock) {
    sandbox.useIdleModule(0);
    launch();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance().isAnimating());
    EXPECT_TRUE(musicPaused());
    // 1980 minutes are 33 hours, the distance from noon to 21:00 the next day.
    EXPECT_EQ(sandbox.log, (Log{"bridge.pauseAdsLoading", "notifications.schedule(DAILY_2100|1980|0|repeat|1440)",
                                "idle.saveLocalTime"}));
}

TEST_F(AppDelegateTest, ForegroundRestartsEverythingInOrder) {
    launch();
    app.applicationDidEnterBackground();
    sandbox.log.clear();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance().isAnimating());
    EXPECT_FALSE(musicPaused());
    // The reminder scheduled on leaving is cancelled on return, before ad loading resumes.
    EXPECT_EQ(sandbox.log, (Log{"http.Timestamp", "notifications.cancelAll", "bridge.resumeAdsLoading"}));
    // The promotion's clock starts on the first return.
    EXPECT_TRUE(engine::UserDefault::getInstance().hasKey("KEY_SOCIAL_MEDIA_PROMOTION_TIME"));
}

TEST_F(AppDelegateTest, EverySecondReturnShowsAnInterstitialShortlyAfter) {
    launch();
    leaveAndReturn();
    EXPECT_EQ(interstitials(), 0);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(interstitials(), 0); // it waits 0.05 s on the scene
    sandbox.rig().advance(0.1);
    EXPECT_EQ(interstitialCalls(), Log{"showAdmobInterstitial(not forced)"});
    leaveAndReturn(); // the interstitial's own screen: a return the counter does not see
    EXPECT_EQ(app.getForegroundCount(), 2);
    // The count goes to 3 here, an odd return without an interstitial, and to 4 on the next trip,
    // which brings the second one.
    leaveAndReturn();
    EXPECT_EQ(interstitials(), 1);
    leaveAndReturn();
    EXPECT_EQ(interstitials(), 2);
}

TEST_F(AppDelegateTest, JapaneseDevicesGetTheJapaneseNetworkAtOnce) {
    sandbox.deviceLanguage = JAPANESE;
    launch();
    leaveAndReturn();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // Checked without advancing the rig, so a request that waited on the scene would not be here
    // yet.
    EXPECT_EQ(interstitialCalls(), Log{"showImobile(not forced)"});
}

TEST_F(AppDelegateTest, ReturnsFromScreensTheGameOpenedHoldTheCounter) {
    launch();
    leaveAndReturn();
    // The count stands at 1, so a single counted trip would already show an interstitial. The hold
    // is renewed before each trip, and the plain return after the loop counts again.
    for (int trip = 0; trip < 2; ++trip) {
        AdsManager::getInstance().mayPause(); // a store page, a sign-in, an ad
        leaveAndReturn();
    }
    EXPECT_EQ(app.getForegroundCount(), 1);
    EXPECT_EQ(interstitials(), 0);
    leaveAndReturn();
    EXPECT_EQ(app.getForegroundCount(), 2);
    EXPECT_EQ(interstitials(), 1);
}

TEST_F(AppDelegateTest, WhileAVideoPlaysSoundInterstitialAndPromotionAreLeftAlone) {
    launch();
    leaveAndReturn();
    Game::getInstance()->setVideoPlaying(true);
    AudioManager::getInstance().pauseAll(false); // the continue page's hard pause
    // The first return has already written this key; without deleting it, the check below could
    // not tell whether the return during the video writes it again.
    engine::UserDefault::getInstance().deleteValueForKey("KEY_SOCIAL_MEDIA_PROMOTION_TIME");
    sandbox.log.clear();

    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    sandbox.rig().advance(0.1);
    EXPECT_TRUE(musicPaused());
    // Still the continue page's hard pause: a soft pause by the app would let any resume undo it.
    AudioManager::getInstance().resumeAll(false);
    EXPECT_TRUE(musicPaused());
    EXPECT_EQ(app.getForegroundCount(), 1);
    EXPECT_EQ(interstitials(), 0);
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("KEY_SOCIAL_MEDIA_PROMOTION_TIME"));
    // Ads, notifications and the frame loop still follow the app.
    EXPECT_EQ(sandbox.logged("bridge.pauseAdsLoading").size(), 1u);
    EXPECT_EQ(sandbox.logged("bridge.resumeAdsLoading").size(), 1u);
    EXPECT_TRUE(Director::getInstance().isAnimating());
}

TEST(AppStartup, TheHookLogsItselfAndReplacesAnEarlierDelegate) {
    FreshProcessState freshState;
    Log lines;
    engine::Log::setSink([&](engine::Log::Level level, const std::string& tag, const std::string& line) {
        if (level == engine::Log::Level::Debug && tag == "main") {
            lines.push_back(line);
        }
    });
    AppStartup::run();
    AppDelegate* first = AppStartup::getDelegate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), first);
    AppStartup::run();
    EXPECT_EQ(engine::Application::getInstance(), AppStartup::getDelegate());
    // The sink refers to the local list of lines, so it is taken out before the list goes.
    engine::Log::setSink({});
    EXPECT_EQ(lines, (Log{"kobaru_app_init", "kobaru_app_init"}));
}

TEST(AppStartup, TheLaunchItStartsShowsTheHostsSceneAndTheGamesBanners) {
    HubSandbox sandbox;
    engine::Scene* first = nullptr;
    AppStartup::run([&] { return first = engine::Scene::create(); });
    ASSERT_TRUE(AppStartup::getDelegate()->applicationDidFinishLaunching());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(Director::getInstance().getRunningScene(), first);
    GameManager* manager = sandbox.hub().getGameManager();
    ASSERT_NE(manager, nullptr);
    // The cast gives null both for a missing view and for one of another type, so this covers
    // presence and type together.
    EXPECT_NE(dynamic_cast<NoticeLayer*>(manager->getNoticeView()), nullptr);
}

} // namespace
