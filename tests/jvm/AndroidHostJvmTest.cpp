/*
 * Runs the Android host inside a real Java VM and checks the engine from the native side. Calls go
 * through HostActivity in the order a phone makes them: init, surfaceCreated, surfaceChanged, then
 * frames, input, pause and resume, and at the end shutdown. The results are read from process-wide
 * state: the engine's singletons, the scene's hostTestJournal and the Java calls that JavaSide
 * records. As that state outlives a test object, set-up clears the journal and the recording, and
 * tear-down resets the engine.
 */
#include "EglPbuffer.h"
#include "HostActivity.h"
#include "HostJvmFixture.h"
#include "HostTestScene.h"
#include "JavaTestDouble.h"

#include "AndroidApp.h"
#include "app/AppStartup.h"
#include "app/Game.h"
#include "engine/android/AndroidHost.h"
#include "engine/android/JavaAudioEngine.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/UserDefault.h"
#include "engine/gles/GlesRenderer.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/LocalizedString.h"
#include "support/ApkBuilder.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// 1.6 times as high as wide: the width is fixed, half a pixel per design unit.
constexpr int kWidth = 320;
// At half a pixel per design unit the picture is 640 by 1024 units, so a touch at pixel (x, y)
// reaches the scene at (2x, 1024 - 2y).
constexpr int kHeight = 512;
constexpr float kDpi = 320;

// rfind with start 0 can match only at the front of the string. Callers usually include the
// opening bracket in the prefix, so that a longer method name with the same beginning does not
// match.
bool contains(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

// Gives the position of the first match, or -1 when no call matches. As -1 is below every real
// position, an order check by "less than" needs a presence check beside it.
long indexOf(const std::vector<std::string>& calls, const std::string& prefix) {
    const auto found =
        std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return found == calls.end() ? -1 : found - calls.begin();
}

// The activity against this process's own copy of the game: the load hook binds the host's natives
// (with a first scene of the test's) and the bridge's, a Java test class records the bridge's calls,
// and an EGL pbuffer stands in for the phone's surface.
class AndroidHostJvmTest : public HostJvmFixture {
protected:
    // The journal and the Java recording are emptied before the load hook runs, so a test sees
    // only its own events. The pbuffer comes last: without OpenGL ES 2 the skip happens before any
    // init, and tear-down, which still runs, finds no host to shut down.
    void setUpOnJava() override {
        hostTestJournal = HostTestJournal{};
        JavaSide::reset();
        AndroidApp::onLoad(vm_, hostTestScene);
        apk_ = files_.file("base.apk");
        ASSERT_TRUE(ApkBuilder().addFolder(KOBARU_ART_PACK_DIR).addFolder(KOBARU_SOURCE_DIR "/assets").write(apk_));
        filesDir_ = files_.file("files");
        std::string why;
        egl_ = EglPbuffer::create(kWidth, kHeight, why);
        if (egl_ == nullptr) {
            GTEST_SKIP() << "OpenGL ES 2 is not available here: " << why;
        }
    }

    // The order matters: the host shuts down while the pbuffer still exists, then the engine's
    // state is reset, and only then does the pbuffer go. Tests that have already shut the host
    // down pass the first step by.
    void TearDown() override {
        if (engine::AndroidHost::getInstance().isInitialized()) {
            HostActivity::shutdown();
        }
        engine::ProcessState::reset();
        egl_.reset();
    }

    // Takes the host as far as a launched scene. A failed ASSERT_TRUE leaves only this helper, so
    // the calling test would carry on without a surface.
    void start(const std::string& languageTag = "en-US") {
        ASSERT_TRUE(HostActivity::init(kWidth, kHeight, kDpi, filesDir_, apk_, languageTag));
        HostActivity::surfaceCreated();
        HostActivity::surfaceChanged(kWidth, kHeight);
    }

    // Reads back the surface as the last drawFrame left it, so a frame must have been drawn first;
    // the text only labels failures.
    void expectFrameMatchesSoftware(const char* when) {
        expectHostTestSceneDrawn(engine::GlesRenderer::readPixels(kWidth, kHeight), kWidth, kHeight, when);
    }

    TempDirectory files_;
    std::string apk_;
    std::string filesDir_;
    // Stays null when the test is skipped, and must outlive the host's shutdown.
    std::unique_ptr<EglPbuffer> egl_;
};

// One long run, because each stage starts from the state the stage before it left.
TEST_F(AndroidHostJvmTest, TheActivityDrivesTheGameFromLaunchToShutdown) {
    ASSERT_TRUE(HostActivity::init(kWidth, kHeight, kDpi, filesDir_, apk_, "en-US"));
    ASSERT_NE(AppStartup::getDelegate(), nullptr) << "init ran the start-up hook";
    EXPECT_NE(dynamic_cast<engine::JavaAudioEngine*>(&engine::AudioEngine::current()), nullptr)
        << "the app's Java side plays the sounds";
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr) << "no launch before the surface";
    EXPECT_FALSE(HostActivity::drawFrame());
    EXPECT_EQ(engine::FileUtils::getInstance().getWritablePath(), filesDir_ + "/");
    // The slash in the prefix matters: a sibling folder whose name merely begins with the same
    // letters would not pass.
    EXPECT_EQ(engine::UserDefault::getInstance().getFilePath().rfind(filesDir_ + "/", 0), 0u)
        << engine::UserDefault::getInstance().getFilePath();

    HostActivity::surfaceCreated();
    HostActivity::surfaceChanged(kWidth, kHeight);
    ASSERT_NE(engine::Director::getInstance().getRunningScene(), nullptr) << "the surface launched the delegate";
    // 320 pixels over 640 design units give 0.5.
    EXPECT_EQ(engine::Director::getInstance().getOpenGLView()->getScaleX(), 0.5f);
    EXPECT_EQ(engine::Director::getInstance().getOpenGLView()->getDpi(), kDpi);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(HostActivity::drawFrame());
    }
    expectFrameMatchesSoftware("first frames");
    // The hub's game services are the Java side's, not the desktop's leaderboard file.
    const JavaTestDouble storeServices("com/velmora/gameengine/GameServices");
    // Throws away what the launch recorded, so that the next take can only show calls made by the
    // sign-in.
    storeServices.takeCalls();
    Game::getInstance()->signInGameCenter();
    EXPECT_TRUE(contains(storeServices.takeCalls(), "signIn()"));

    // A tap, then a swipe of two fingers at once (pixels, y down; design units, y up).
    HostActivity::touchesBegin({{0, 100, 200}});
    HostActivity::touchesEnd({{0, 100, 200}});
    HostActivity::touchesBegin({{1, 50, 400}, {2, 250, 400}});
    HostActivity::touchesMove({{1, 50, 300}, {2, 250, 300}});
    HostActivity::touchesEnd({{1, 50, 250}});
    HostActivity::touchesCancel({{2, 250, 250}});
    HostActivity::touchBeginOnUiThread({3, 10, 10});
    // Two events for the tap, two begins, two moves, one end and one cancel make 8; the next
    // drawFrame delivers the ninth.
    EXPECT_EQ(hostTestJournal.events.size(), 8u) << "the touch from another thread waits for the next frame";
    EXPECT_TRUE(HostActivity::drawFrame());
    EXPECT_TRUE(HostActivity::keyDown(engine::AndroidHost::kAndroidBack));
    EXPECT_FALSE(HostActivity::keyDown(29)) << "a letter key stays the activity's";
    EXPECT_TRUE(HostActivity::keyUp(engine::AndroidHost::kAndroidBack));
    // Pixel (100, 200) becomes 100 / 0.5 = 200 and (512 - 200) / 0.5 = 624. The cancelled touch is
    // reported at its last moved position, 500,424, although the cancel itself came at y 250,
    // which would be 524. The back key's down and up together leave one entry, and the letter key
    // leaves none.
    const std::vector<std::string> expected = {
        "began 0 200,624", "ended 0 200,624", "began 1 100,224",     "began 2 500,224", "moved 1 100,424",
        "moved 2 500,424", "ended 1 100,524", "cancelled 2 500,424", "began 3 20,1004", "key 6"};
    EXPECT_EQ(hostTestJournal.events, expected);

    // Background and foreground in the delegate's order, the reminder through the bridge.
    JavaSide::takeCalls();
    HostActivity::pause();
    // The repeated call must change nothing; a second pass through the background code would
    // schedule a second reminder.
    HostActivity::pause();
    EXPECT_FALSE(HostActivity::drawFrame()) << "the frame loop stops";
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    const auto background = JavaSide::takeCalls();
    EXPECT_EQ(std::count_if(background.begin(), background.end(),
                            [](const std::string& c) { return c.rfind("scheduleNotification(", 0) == 0; }),
              1)
        << "one background, one reminder";
    EXPECT_NE(indexOf(background, "scheduleNotification("), -1);
    EXPECT_LT(indexOf(background, "pauseAdsLoading("), indexOf(background, "scheduleNotification("));
    EXPECT_TRUE(std::any_of(background.begin(), background.end(), [](const std::string& c) {
        return c.rfind("scheduleNotification(", 0) == 0 && c.find("DAILY_2100") != std::string::npos;
    }));
    HostActivity::resume();
    HostActivity::resume();
    const auto foreground = JavaSide::takeCalls();
    EXPECT_LT(indexOf(foreground, "cancelAllNotifications("), indexOf(foreground, "resumeAdsLoading("));
    // With this call present at 0 or later, the order check above also proves that ads loading
    // resumed, since a missing call would give -1.
    EXPECT_NE(indexOf(foreground, "cancelAllNotifications("), -1);
    EXPECT_EQ(std::count(foreground.begin(), foreground.end(), "cancelAllNotifications()"), 1);
    EXPECT_TRUE(HostActivity::drawFrame()) << "the frame loop runs again";

    // The phone drops the GL context between two frames: every texture comes back.
    const size_t textures = engine::AndroidHost::getInstance().liveTextureCount();
    // With no textures at all, the comparison of counts after the restore would prove nothing.
    ASSERT_GT(textures, 0u);
    // The GL objects of the old context are gone from here on, so the host has to hear of the loss
    // before surfaceCreated announces the new context.
    ASSERT_TRUE(egl_->replaceContext());
    HostActivity::surfaceLost();
    EXPECT_FALSE(HostActivity::drawFrame()) << "nothing is drawn without a surface";
    HostActivity::surfaceCreated();
    HostActivity::surfaceChanged(kWidth, kHeight);
    // The textures come back over the first frames (black meanwhile), then the scene shows again.
    for (int frame = 0; frame < 5000 && engine::AndroidHost::getInstance().restoringContext(); ++frame) {
        EXPECT_TRUE(HostActivity::drawFrame());
        // Gives the worker that decodes the files time between frames. The loop's bound turns a
        // restore that never ends into a failed check below instead of a hang.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(engine::AndroidHost::getInstance().restoringContext());
    EXPECT_TRUE(HostActivity::drawFrame());
    // An equal count means that no texture was lost and none was left behind twice.
    EXPECT_EQ(engine::AndroidHost::getInstance().liveTextureCount(), textures);
    expectFrameMatchesSoftware("after the lost context");

    EXPECT_EQ(HostActivity::shutdown(), 0) << "no texture outlives the shutdown";
    EXPECT_EQ(dynamic_cast<engine::JavaAudioEngine*>(&engine::AudioEngine::current()), nullptr)
        << "the shutdown ends the Java side's audio";
    EXPECT_EQ(AppStartup::getDelegate(), nullptr);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_FALSE(HostActivity::drawFrame());
}

// Both languages run in one process, so each pass ends by rebuilding the state that setUpOnJava
// provides.
TEST_F(AndroidHostJvmTest, AJapaneseTagGivesJapaneseTextsAndTheJapaneseAdSet) {
    struct Case {
        const char* tag;
        int language;
        const char* cancel;
        const char* returnAd;
    };
    const Case cases[] = {
        {"ja-JP", JAPANESE, "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB", "showImobile("},
        {"en-GB", ENGLISH, "Cancel", "showAdmobInterstitial("}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        start(c.tag);
        EXPECT_EQ(LocaleManager::getInstance().getLanguage(), c.language);
        EXPECT_EQ(LocalizedString("TEXT_CANCEL", ""), c.cancel);
        // Every second return shows an interstitial of the language's network.
        for (int round = 0; round < 2; ++round) {
            HostActivity::pause();
            HostActivity::resume();
        }
        // The fixed steps move the director on by 0.1 in all, however fast the frames are drawn,
        // before the recorded calls are taken.
        for (int frame = 0; frame < 10; ++frame) {
            HostActivity::drawFrame();
            engine::Director::getInstance().step(0.01);
        }
        const auto calls = JavaSide::takeCalls();
        EXPECT_TRUE(contains(calls, c.returnAd)) << ::testing::PrintToString(calls);
        EXPECT_EQ(HostActivity::shutdown(), 0);
        // The load hook comes after both resets, as in a new process; the next case's init relies
        // on what it binds. After the last case the host is loaded but not initialised, so
        // tear-down has nothing to shut down.
        engine::ProcessState::reset();
        JavaSide::reset();
        AndroidApp::onLoad(TestJavaVm::start(KOBARU_HOST_CLASS_PATH), hostTestScene);
    }
}

// The file exists but holds 2048 letters instead of a zip archive. init must still return true and
// the scene must still launch, with the failure visible only in the log.
TEST_F(AndroidHostJvmTest, ADamagedApkIsLoggedAndTheGameStillStarts) {
    files_.write("damaged.apk", std::string(2048, 'z'));
    std::vector<std::string> errors;
    engine::Log::setSink([&errors](engine::Log::Level level, const std::string&, const std::string& line) {
        if (level == engine::Log::Level::Error) {
            errors.push_back(line);
        }
    });
    ASSERT_TRUE(HostActivity::init(kWidth, kHeight, kDpi, filesDir_, files_.file("damaged.apk"), "en-US"));
    HostActivity::surfaceCreated();
    HostActivity::surfaceChanged(kWidth, kHeight);
    EXPECT_TRUE(HostActivity::drawFrame());
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
    // One and the same line has to carry both the reason and the file name.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("cannot open the APK") != std::string::npos && line.find("damaged.apk") != std::string::npos;
    }));
    EXPECT_FALSE(HostActivity::init(0, kHeight, kDpi, filesDir_, apk_, "en-US")) << "a frame without pixels";
}

} // namespace

namespace {

// An exception thrown under a native (here the first scene's factory, inside the launch) must not
// reach the VM, which would abort the process: the native logs it and returns.
TEST_F(AndroidHostJvmTest, AnExceptionUnderANativeIsLoggedAndGoesNoFurther) {
    // Set-up has already loaded the library with the normal scene, so the state is reset and the
    // hook run again with a factory that throws.
    engine::ProcessState::reset();
    JavaSide::reset();
    // The lambda needs its written return type: a body that only throws would be deduced as void,
    // which does not fit a scene factory.
    AndroidApp::onLoad(TestJavaVm::start(KOBARU_HOST_CLASS_PATH),
                       []() -> engine::Scene* { throw std::runtime_error("no scene today"); });
    std::vector<std::string> errors;
    engine::Log::setSink([&errors](engine::Log::Level level, const std::string&, const std::string& line) {
        if (level == engine::Log::Level::Error) {
            errors.push_back(line);
        }
    });
    // init succeeds because the factory is not called until surfaceChanged launches the game.
    ASSERT_TRUE(HostActivity::init(kWidth, kHeight, kDpi, filesDir_, apk_, "en-US"));
    HostActivity::surfaceCreated();
    HostActivity::surfaceChanged(kWidth, kHeight);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("nativeSurfaceChanged failed: no scene today") != std::string::npos;
    })) << ::testing::PrintToString(errors);
    // The host must still shut down in order after a launch that failed halfway, with no texture
    // left alive.
    EXPECT_EQ(HostActivity::shutdown(), 0);
}

} // namespace
