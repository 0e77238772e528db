#include "BridgeJvmFixture.h"

#include "engine/core/Log.h"

#include <thread>

namespace {

constexpr int kRounds = 2000;

// One round touches every kind of local reference the bridge makes: the class, a fresh singleton,
// text arguments, a text result, and on request the exception and its description.
void callEveryKind(CommonFunction& bridge) {
    bridge.getPackageName();
    bridge.setGameShareInfo("title", "text \xF0\x9F\x8D\xB1", "url", "image");
    bridge.isAppInstalled("com.other");
    bridge.scheduleNotification("message", "DAILY_2100", 1470, 0, false, 0);
    bridge.getCurrentTime();
}

// The counting VM sees every local reference the bridge makes, the class ones included. The Java test
// class adds a view from the other side: it hands out a fresh singleton and a fresh text for every call
// and tracks them, and the text arguments, with weak references, so whatever a full collection cannot
// free is still held by the native side.
class LocalReferenceJvm : public FakeJavaSideTest {
protected:
    void SetUp() override {
        FakeJavaSideTest::SetUp();
        if (!IsSkipped()) {
            JavaSide::setInstanceMode(JavaSide::FreshInstances);
            JavaSide::setTracking(true);
        }
    }

    // Runs on the calling thread and counts before it ends: a thread attached from native code only
    // frees its local references when it detaches.
    static void expectNothingHeldAfterRounds() {
        auto& bridge = CommonFunction::getInstance();
        for (int round = 0; round < kRounds; ++round) {
            callEveryKind(bridge);
        }
        EXPECT_GE(JavaSide::trackedObjects(), kRounds * 10);
        EXPECT_GE(CountingJavaVm::createdLocalRefs(), kRounds * 10);
        EXPECT_EQ(CountingJavaVm::liveLocalRefs(), 0);
        EXPECT_EQ(JavaSide::liveTrackedObjects(), 0);
        JavaSide::takeCalls();
    }
};

TEST_F(LocalReferenceJvm, ThousandsOfCallsFromTheMainThreadHoldNothing) {
    expectNothingHeldAfterRounds();
}

TEST_F(LocalReferenceJvm, ThousandsOfCallsFromAnAttachedThreadHoldNothing) {
    std::thread worker(expectNothingHeldAfterRounds);
    worker.join();
}

TEST_F(LocalReferenceJvm, ThousandsOfThrowingCallsHoldNothing) {
    int warnings = 0;
    engine::Log::setSink([&](engine::Log::Level level, const std::string&, const std::string& line) {
        warnings += level == engine::Log::Level::Warn && line.find("throws on request") != std::string::npos;
    });
    JavaSide::setThrowing(true);
    expectNothingHeldAfterRounds();
    engine::Log::setSink(nullptr);
    EXPECT_TRUE(noExceptionPending());
    EXPECT_EQ(warnings, kRounds * 5);
}

TEST_F(LocalReferenceJvm, ThousandsOfNativeCallbacksHoldNothing) {
    int received = 0;
    CommonFunction::getInstance().setCommonCallback([&](const std::string&, const std::string&) { ++received; });
    for (int round = 0; round < kRounds; ++round) {
        JavaSide::fire("onCommonCallback", "GameShare", "1");
    }
    EXPECT_EQ(received, kRounds);
    EXPECT_GE(JavaSide::trackedObjects(), kRounds * 2);
    EXPECT_EQ(JavaSide::liveTrackedObjects(), 0) << "the native side keeps none of the texts it was given";
}

} // namespace
