#include "EglPbuffer.h"
#include "HostActivity.h"
#include "TestJavaVm.h"

#include "engine/gles/GlesRenderer.h"
#include "platform/JniEnvironment.h"
#include "support/ApkBuilder.h"
#include "support/LoopbackServer.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// The library the app ships, loaded by Java and driven only through its natives: the host's and the
// bridge's are bound, the files folder becomes the writable one, and the lifecycle reaches the Java
// side. Launch shows the game's first scene, the splash.
TEST(HostLibraryJvm, TheShippedLibraryRunsOnTheActivitysCalls) {
    if (TestJavaVm::start(KOBARU_HOST_CLASS_PATH) == nullptr || JniEnvironment::getJavaVM() != nullptr) {
        GTEST_SKIP() << "needs a process whose natives are not bound yet; run this test alone";
    }
    std::string why;
    auto egl = EglPbuffer::create(320, 512, why);
    if (egl == nullptr) {
        GTEST_SKIP() << "OpenGL ES 2 is not available here: " << why;
    }
    TempDirectory files;
    const std::string apk = files.file("base.apk");
    ASSERT_TRUE(ApkBuilder().addFolder(KOBARU_ART_PACK_DIR).addFolder(KOBARU_SOURCE_DIR "/assets").write(apk));
    const std::string filesDir = files.file("files");
    // The library's own network client goes out through a proxy of the test's on loopback, which
    // refuses to tunnel: the game's requests never leave the machine.
    LoopbackServer proxy;
    ASSERT_TRUE(proxy.running());
    const std::string proxyUrl = proxy.url("");
    setenv("ALL_PROXY", proxyUrl.c_str(), 1);
    JavaSide::reset();
    JavaSide::loadLibrary(KOBARU_ANDROID_LIBRARY);

    ASSERT_TRUE(HostActivity::init(320, 512, 320, filesDir, apk, "ja-JP"));
    HostActivity::surfaceCreated();
    HostActivity::surfaceChanged(320, 512);
    EXPECT_TRUE(HostActivity::drawFrame());
    const auto pixels = engine::GlesRenderer::readPixels(320, 512);
    EXPECT_FALSE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0 || v == 255; }))
        << "the splash picture, not a cleared frame";
    const auto startUp = JavaSide::takeCalls();
    EXPECT_NE(std::find(startUp.begin(), startUp.end(), "initGameShare()"), startUp.end())
        << "the hub's start-up reached the Java side";

    // The splash's three seconds and its fade, frame by frame on the render thread's clock: the title
    // comes in and asks the Java side for its banner. Its first frame decodes the title's sheets, which
    // a loaded machine may stretch past the splash's time, so the frames go on until the banner is asked.
    const auto splashEnds = std::chrono::steady_clock::now() + std::chrono::milliseconds(3800);
    const auto giveUp = splashEnds + std::chrono::seconds(30);
    bool bannerAsked = false;
    while (std::chrono::steady_clock::now() < splashEnds ||
           (!bannerAsked && std::chrono::steady_clock::now() < giveUp)) {
        HostActivity::drawFrame();
        for (const std::string& call : JavaSide::takeCalls()) {
            bannerAsked = bannerAsked || call.find("anner") != std::string::npos;
        }
    }
    EXPECT_TRUE(bannerAsked) << "the title's banner";
    EXPECT_NE(engine::GlesRenderer::readPixels(320, 512), pixels) << "the title, not the splash";

    // The title's context lost: black frames until its sheets and text are back, then the title.
    ASSERT_TRUE(egl->replaceContext());
    HostActivity::surfaceLost();
    HostActivity::surfaceCreated();
    HostActivity::surfaceChanged(320, 512);
    const auto timed = [] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(HostActivity::drawFrame());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const auto isBlack = [](const std::vector<uint8_t>& frame) {
        for (size_t i = 0; i < frame.size(); i += 4) {
            if (frame[i] != 0 || frame[i + 1] != 0 || frame[i + 2] != 0) {
                return false;
            }
        }
        return true;
    };
    double longestBlack = 0;
    int blackFrames = 0;
    double firstWhole = timed();
    while (isBlack(engine::GlesRenderer::readPixels(320, 512)) && blackFrames < 5000) {
        longestBlack = std::max(longestBlack, firstWhole);
        ++blackFrames;
        // The files decode on a worker meanwhile, as they would between a phone's vsyncs.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        firstWhole = timed();
    }
    EXPECT_GT(blackFrames, 0) << "the sheets come back over black frames";
    EXPECT_LT(blackFrames, 5000) << "the title comes back";
    // A figure, not a limit (timing asserts would flake): a frame's budget is 16.7 ms.
    std::printf("[ figure ] title after a lost context: longest black frame %.1f ms (%d black frames), first "
                "whole frame %.1f ms\n",
                longestBlack, blackFrames, firstWhole);

    HostActivity::pause();
    EXPECT_FALSE(HostActivity::drawFrame());
    HostActivity::resume();
    EXPECT_TRUE(HostActivity::drawFrame());
    EXPECT_TRUE(HostActivity::keyDown(4));
    EXPECT_EQ(HostActivity::shutdown(), 0);

    EXPECT_TRUE(std::filesystem::is_directory(filesDir)) << "the writable folder is the one the activity named";
}

} // namespace
