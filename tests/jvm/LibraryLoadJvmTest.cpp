#include "TestJavaVm.h"

#include "platform/JniEnvironment.h"

#include <gtest/gtest.h>

namespace {

const char* const kAllNatives[] = {
    "onCommonCallback",        "onAdsInterstitialReady",  "onAdsInterstitialStarted", "onAdsInterstitialReward",
    "onAdsInterstitialClosed", "onAdsInterstitialFailed", "onAdsVideoReady",          "onAdsVideoStarted",
    "onAdsVideoReward",        "onAdsVideoClosed",        "onAdsVideoFailed",
};

// The shared library the app ships, loaded by Java itself: its load hook must bind every native. The
// library carries its own copy of the game, so its natives reach targets this test cannot see; that
// they are bound is what shows here.
TEST(LibraryLoadJvm, LoadingTheAppLibraryBindsAllElevenNatives) {
    if (TestJavaVm::start(KOBARU_FAKE_JAVA_SIDE) == nullptr || JniEnvironment::getJavaVM() != nullptr) {
        GTEST_SKIP() << "needs a process whose natives are not bound yet; run this test alone";
    }
    for (const char* native : kAllNatives) {
        EXPECT_EQ(JavaSide::fire(native), "unbound") << native;
    }
    JavaSide::loadLibrary(KOBARU_ANDROID_LIBRARY);
    for (const char* native : kAllNatives) {
        EXPECT_EQ(JavaSide::fire(native, "GameShare", "1"), "ok") << native;
    }
}

} // namespace
