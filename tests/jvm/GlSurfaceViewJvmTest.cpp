#include "EglPbuffer.h"
#include "HostActivity.h"
#include "HostTestScene.h"
#include "TestJavaVm.h"

#include "AndroidApp.h"
#include "app/AppStartup.h"
#include "app/Game.h"
#include "app/ScreenMetrics.h"
#include "engine/android/AndroidHost.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesRenderer.h"
#include "support/ApkBuilder.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kActivityClass = "com/velmora/gameengine/ActivityDouble";
constexpr int kWidth = 320;
constexpr int kHeight = 512;
// What onCreate can know of its size: the whole display, bars and cut-out included.
constexpr int kInitWidth = 320;
constexpr int kInitHeight = 800;
// Far more than a re-upload takes even here: a bound on the loop, not a speed goal.
constexpr int kMaxReloadFrames = 5000;
enum InitWhere { QueuedInOnCreate = 0, InOnSurfaceChanged = 1, QueuedLater = 2 };

// The EGL objects of the Java GL threads, and the frame the last one drew.
EGLDisplay gDisplay = EGL_NO_DISPLAY;
EGLConfig gConfig = nullptr;
std::mutex gFrameMutex;
std::vector<uint8_t> gFrame;
int gFrameWidth = 0;
int gFrameHeight = 0;

jlong JNICALL createContext(JNIEnv*, jclass) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    return reinterpret_cast<jlong>(eglCreateContext(gDisplay, gConfig, EGL_NO_CONTEXT, attributes));
}

jlong JNICALL createSurface(JNIEnv*, jclass, jint width, jint height) {
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return reinterpret_cast<jlong>(eglCreatePbufferSurface(gDisplay, gConfig, size));
}

void JNICALL makeCurrent(JNIEnv*, jclass, jlong surface, jlong context) {
    auto* s = reinterpret_cast<EGLSurface>(surface);
    EXPECT_EQ(eglMakeCurrent(gDisplay, s, s, reinterpret_cast<EGLContext>(context)), EGL_TRUE);
}

void JNICALL releaseCurrent(JNIEnv*, jclass) {
    eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void JNICALL destroySurface(JNIEnv*, jclass, jlong surface) {
    eglDestroySurface(gDisplay, reinterpret_cast<EGLSurface>(surface));
}

void JNICALL destroyContext(JNIEnv*, jclass, jlong context) {
    eglDestroyContext(gDisplay, reinterpret_cast<EGLContext>(context));
}

void JNICALL releaseThread(JNIEnv*, jclass) {
    eglReleaseThread();
}

void JNICALL capture(JNIEnv*, jclass, jint width, jint height) {
    std::vector<uint8_t> pixels = engine::GlesRenderer::readPixels(width, height);
    std::lock_guard<std::mutex> lock(gFrameMutex);
    gFrame = std::move(pixels);
    gFrameWidth = width;
    gFrameHeight = height;
}

bool bindTestEgl(JNIEnv* env) {
    jclass owner = env->FindClass("com/velmora/gameengine/TestEgl");
    if (owner == nullptr) {
        env->ExceptionClear();
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("createContext"), const_cast<char*>("()J"), reinterpret_cast<void*>(&createContext)},
        {const_cast<char*>("createSurface"), const_cast<char*>("(II)J"), reinterpret_cast<void*>(&createSurface)},
        {const_cast<char*>("makeCurrent"), const_cast<char*>("(JJ)V"), reinterpret_cast<void*>(&makeCurrent)},
        {const_cast<char*>("releaseCurrent"), const_cast<char*>("()V"), reinterpret_cast<void*>(&releaseCurrent)},
        {const_cast<char*>("destroySurface"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&destroySurface)},
        {const_cast<char*>("destroyContext"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&destroyContext)},
        {const_cast<char*>("releaseThread"), const_cast<char*>("()V"), reinterpret_cast<void*>(&releaseThread)},
        {const_cast<char*>("capture"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(&capture)},
    };
    const bool bound = env->RegisterNatives(owner, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
    env->DeleteLocalRef(owner);
    return bound;
}

// Calls a static method of the activity double on this thread, the activity's UI thread.
template <typename Call> auto callActivity(const char* name, const char* signature, Call call) {
    return callJavaStatic(kActivityClass, name, signature, call);
}

void activity(const char* name) {
    callJavaStaticVoid(kActivityClass, name);
}

void activity(const char* name, int a, int b) {
    callActivity(name, "(II)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        env->CallStaticVoidMethod(owner, method, static_cast<jint>(a), static_cast<jint>(b));
        return 0;
    });
}

// The engine and the app's activity around a GLSurfaceView as the platform drives it: the natives run
// on the view's own GL thread (a Java thread), which makes its EGL contexts and surfaces and draws
// into them; the test plays the platform on the UI thread and looks at the engine while the GL
// thread waits.
class GlSurfaceViewJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaVM* vm = TestJavaVm::start(KOBARU_HOST_CLASS_PATH);
        if (vm == nullptr) {
            GTEST_SKIP() << TestJavaVm::kOtherClassPathRunning;
        }
        std::string why;
        if (gDisplay == EGL_NO_DISPLAY && !EglPbuffer::openDisplay(gDisplay, gConfig, why)) {
            GTEST_SKIP() << "OpenGL ES 2 is not available here: " << why;
        }
        ASSERT_TRUE(bindTestEgl(TestJavaVm::env()));
        freshProcess();
        apk_ = files_.file("base.apk");
        ASSERT_TRUE(ApkBuilder().addFolder(KOBARU_ART_PACK_DIR).addFolder(KOBARU_SOURCE_DIR "/assets").write(apk_));
        filesDir_ = files_.file("files");
    }

    // The process as a new one finds it: the engine's state back to its start, the library loaded.
    void freshProcess() {
        engine::ProcessState::reset();
        hostTestJournal = HostTestJournal{};
        JavaSide::reset();
        AndroidApp::onLoad(TestJavaVm::start(KOBARU_HOST_CLASS_PATH), hostTestScene);
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.clear();
        engine::Log::setSink([this](engine::Log::Level, const std::string& tag, const std::string& line) {
            std::lock_guard<std::mutex> sinkLock(logMutex_);
            log_.push_back(tag + ": " + line);
        });
    }

    void TearDown() override {
        if (viewAlive_) {
            destroy(false);
        }
        if (engine::AndroidHost::getInstance().isInitialized()) {
            HostActivity::shutdown();
        }
        engine::Log::setSink(nullptr);
        engine::ProcessState::reset();
    }

    void create(bool preserveContext, InitWhere where = QueuedInOnCreate) {
        callActivity("create", "(ZIIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     [&](JNIEnv* env, jclass owner, jmethodID method) {
                         jstring files = env->NewStringUTF(filesDir_.c_str());
                         jstring apk = env->NewStringUTF(apk_.c_str());
                         jstring tag = env->NewStringUTF("en-US");
                         env->CallStaticVoidMethod(owner, method, static_cast<jboolean>(preserveContext),
                                                   static_cast<jint>(where), static_cast<jint>(kInitWidth),
                                                   static_cast<jint>(kInitHeight), files, apk, tag);
                         env->DeleteLocalRef(files);
                         env->DeleteLocalRef(apk);
                         env->DeleteLocalRef(tag);
                         return 0;
                     });
        viewAlive_ = true;
    }

    // Launch as a phone does it: the activity is created, resumed, and its window's surface appears.
    void launch(bool preserveContext) {
        create(preserveContext);
        activity("resume");
        activity("showSurface", kWidth, kHeight);
    }

    // The trip home and back: paused, the window's surface goes, then comes back with the activity.
    // After a lost context the textures come back over the first frames, which show black meanwhile.
    int home() {
        activity("pause");
        activity("hideSurface");
        activity("resume");
        activity("showSurface", kWidth, kHeight);
        return drawUntilRestored();
    }

    // Black frames, each a slice of the re-upload and then of the rehearsal, until a lost context is
    // whole again; how many.
    static int drawUntilRestored() {
        int frames = 0;
        while (engine::AndroidHost::getInstance().restoringContext() && frames < kMaxReloadFrames) {
            EXPECT_TRUE(drawFrame()) << "frames go on while the context comes back";
            ++frames;
            // The files decode on a worker meanwhile, as they would between a phone's vsyncs.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(engine::AndroidHost::getInstance().restoringContext());
        return frames;
    }

    int destroy(bool finishing) {
        viewAlive_ = false;
        return callActivity("destroy", "(Z)I", [&](JNIEnv* env, jclass owner, jmethodID method) {
            return static_cast<int>(env->CallStaticIntMethod(owner, method, static_cast<jboolean>(finishing)));
        });
    }

    static bool drawFrame() {
        {
            std::lock_guard<std::mutex> lock(gFrameMutex);
            gFrame.clear();
        }
        return callActivity("drawFrame", "()Z", [](JNIEnv* env, jclass owner, jmethodID method) {
            return env->CallStaticBooleanMethod(owner, method) == JNI_TRUE;
        });
    }

    // A frame is drawn and shows the test scene, laid out for the surface.
    static void expectScreen(int width, int height, const char* when) {
        drawUntilRestored();
        ASSERT_TRUE(drawFrame()) << when << ": the engine drew a frame";
        std::lock_guard<std::mutex> lock(gFrameMutex);
        ASSERT_EQ(gFrameWidth, width) << when;
        ASSERT_EQ(gFrameHeight, height) << when;
        expectHostTestSceneDrawn(gFrame, width, height, when);
    }

    // The longest native call the GL thread made since the last ask, in milliseconds.
    static double takeLongestNativeCallMs() {
        const long long nanos =
            callActivity("takeLongestNativeCall", "()J", [](JNIEnv* env, jclass owner, jmethodID method) {
                return static_cast<long long>(env->CallStaticLongMethod(owner, method));
            });
        return static_cast<double>(nanos) / 1e6;
    }

    static void touch(const char* phase, int id, float x, float y) {
        callActivity(phase, "(IFF)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
            env->CallStaticVoidMethod(owner, method, static_cast<jint>(id), x, y);
            return 0;
        });
    }

    size_t logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex_);
        return static_cast<size_t>(std::count_if(
            log_.begin(), log_.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    TempDirectory files_;
    std::string apk_;
    std::string filesDir_;
    bool viewAlive_ = false;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// Wherever the activity calls init, the game launches once init has run and the first surface size
// is known, laid out for the surface, not for the init frame.
TEST_F(GlSurfaceViewJvmTest, LaunchWaitsForInitAndTheFirstSurfaceSizeInAnyOrder) {
    const struct {
        InitWhere where;
        const char* name;
    } cases[] = {{QueuedInOnCreate, "init queued in onCreate"},
                 {InOnSurfaceChanged, "init from onSurfaceChanged"},
                 {QueuedLater, "init queued after the surface came"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        create(false, c.where);
        activity("resume");
        activity("showSurface", kWidth, kHeight);
        if (c.where == QueuedLater) {
            EXPECT_FALSE(drawFrame()) << "nothing to draw before init";
            activity("initNow");
        }
        expectScreen(kWidth, kHeight, c.name);
        EXPECT_EQ(Game::SCREEN_SIZE.width, 640.0f);
        EXPECT_EQ(Game::SCREEN_SIZE.height, 1024.0f) << "the surface's height, not the init frame's";
        EXPECT_EQ(Game::SCREEN_GL_SIZE.height, static_cast<float>(kHeight));
        activity("pause");
        activity("hideSurface");
        EXPECT_EQ(destroy(true), 0);
        freshProcess();
    }
}

// Home and back, with the context kept (only onSurfaceChanged comes back) and with it lost (a new
// context: onSurfaceCreated, every texture uploaded again).
TEST_F(GlSurfaceViewJvmTest, TheTripHomeDrawsAgainWithTheContextKeptOrLost) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "context kept" : "context lost");
        launch(keep);
        expectScreen(kWidth, kHeight, "launch");
        const size_t textures = engine::AndroidHost::getInstance().liveTextureCount();
        takeLongestNativeCallMs();
        const int reloadFrames = home();
        const double longestComingBack = takeLongestNativeCallMs();
        expectScreen(kWidth, kHeight, "back from home");
        // Figures, not limits (timing asserts would flake): a frame's budget is 16.7 ms. The black
        // frames upload the textures, then draw the scene unseen until the new context has built
        // what it draws with (the program, the driver's state variants, the text lines).
        std::printf("[ figure ] %s, %zu textures: longest native call until the context is whole %.1f ms (%d "
                    "black frames), first whole frame %.1f ms\n",
                    keep ? "context kept" : "context lost", textures, longestComingBack, reloadFrames,
                    takeLongestNativeCallMs());
        home();
        expectScreen(kWidth, kHeight, "back from home again");
        EXPECT_EQ(engine::AndroidHost::getInstance().liveTextureCount(), textures);
        EXPECT_EQ(logged("GL context replaced"), keep ? 0u : 2u);
        activity("pause");
        activity("hideSurface");
        EXPECT_EQ(destroy(true), 0);
        freshProcess();
    }
}

// A recreated activity (not finishing: the engine lives on) brings a new view whose GL thread is a
// new one: its init makes that thread the main thread, so input queued onto it takes effect at once.
TEST_F(GlSurfaceViewJvmTest, ARecreatedActivityRunsTheEngineOnItsNewGlThread) {
    launch(false);
    expectScreen(kWidth, kHeight, "first activity");
    activity("pause");
    activity("hideSurface");
    // Rotation without configChanges: the old activity goes, not finishing, as the new one comes.
    create(false);
    activity("detachPrevious");
    ASSERT_TRUE(engine::AndroidHost::getInstance().isInitialized()) << "the engine outlives the activity";
    activity("resume");
    activity("showSurface", kWidth, kHeight);
    expectScreen(kWidth, kHeight, "recreated activity");
    hostTestJournal.events.clear();
    touch("touchBegin", 7, 160, 256);
    EXPECT_EQ(hostTestJournal.events, std::vector<std::string>{"began 7 320,512"})
        << "a touch on the new render thread reaches the scene without waiting for a frame";
    touch("touchEnd", 7, 160, 256);
    EXPECT_TRUE(drawFrame());
}

// Rotation, then split screen: the running scene stays whole and undistorted, centred between black
// bars, and taps land where it shows them; the next scene is laid out for the surface as a launch at
// that size would, and fills it.
TEST_F(GlSurfaceViewJvmTest, SizeChangesLetterboxTheRunningSceneAndTheNextSceneFillsTheSurface) {
    launch(false);
    expectScreen(kWidth, kHeight, "launch");
    const engine::Size launched = Game::SCREEN_SIZE;
    const struct {
        int width, height;
        float tapX, tapY;
    } sizes[] = {{512, 320, 256, 160}, {400, 512, 200, 256}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        activity("resizeSurface", size.width, size.height);
        expectScreen(size.width, size.height, "after the size change");
        hostTestJournal.events.clear();
        touch("touchBegin", 1, size.tapX, size.tapY);
        touch("touchEnd", 1, size.tapX, size.tapY);
        const std::vector<std::string> centre = {"began 1 320,512", "ended 1 320,512"};
        EXPECT_EQ(hostTestJournal.events, centre) << "the middle of the surface is the middle of the picture";
        EXPECT_EQ(Game::SCREEN_SIZE, launched) << "the running scene keeps the layout it was built for";
    }
    // A scene change, as the game makes one, while the GL thread waits between frames.
    engine::Director::getInstance().replaceScene(hostTestScene());
    expectScreen(400, 512, "the next scene");
    const engine::GLView& view = *engine::Director::getInstance().getOpenGLView();
    EXPECT_EQ(view.getViewportSize(), engine::Size(400, 512)) << "no bars";
    EXPECT_EQ(Game::SCREEN_SIZE, ScreenMetrics::forFrame({400, 512}).screenSize);
    EXPECT_EQ(Game::SCREEN_GL_SIZE, engine::Size(400, 512));
    activity("resizeSurface", kWidth, kHeight);
    expectScreen(kWidth, kHeight, "back to the launch size");
}

// onTrimMemory: what can be rebuilt goes (a texture no node uses, the drawn text lines) at the next
// frame, which still shows the whole screen.
TEST_F(GlSurfaceViewJvmTest, TrimMemoryDropsUnusedTexturesAndTheNextFrameIsWhole) {
    launch(true);
    expectScreen(kWidth, kHeight, "launch");
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    const size_t inUse = cache.getTextureCount();
    ASSERT_NE(cache.addImage("Game/bg/bg_white.png"), nullptr);
    ASSERT_EQ(cache.getTextureCount(), inUse + 1);
    ASSERT_TRUE(drawFrame()) << "the frame lets go of the texture's last reference but the cache's";
    callActivity("trimMemory", "(I)V", [](JNIEnv* env, jclass owner, jmethodID method) {
        env->CallStaticVoidMethod(owner, method, static_cast<jint>(60));
        return 0;
    });
    expectScreen(kWidth, kHeight, "after trimming");
    EXPECT_EQ(cache.getTextureCount(), inUse);
    EXPECT_EQ(logged("memory trimmed"), 1u);
}

// A finishing activity: paused (the default view lets its context go), then destroyed. The shutdown
// runs on the UI thread with no context current, forgets the GL objects and leaves no texture alive;
// a new activity in the same process starts the engine again.
TEST_F(GlSurfaceViewJvmTest, AFinishingActivityShutsDownWithoutItsContextAndTheNextOneStartsAgain) {
    launch(false);
    expectScreen(kWidth, kHeight, "launch");
    activity("pause");
    activity("hideSurface");
    EXPECT_EQ(destroy(true), 0) << "no texture outlives the shutdown";
    EXPECT_EQ(engine::AndroidHost::getInstance().liveTextureCount(), 0u);
    EXPECT_EQ(AppStartup::getDelegate(), nullptr);
    EXPECT_EQ(logged("GL objects are forgotten"), 1u);

    freshProcess();
    launch(true);
    expectScreen(kWidth, kHeight, "the next activity");
}

} // namespace
