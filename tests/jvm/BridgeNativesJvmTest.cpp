/*
 * Fires the native callbacks from Java and checks when and where they arrive in C++. On the main
 * thread a callback reaches its target at once; from another thread it waits in the
 * MainThreadQueue until runPending. The fixture's recording targets append to one list, so a
 * comparison covers names, order and duplicates together.
 */
#include "BridgeJvmFixture.h"

#include <string>
#include <vector>

namespace {

using Received = std::vector<std::string>;

// The order matters: the tests fire the natives in this order, and allNatives() expects them to
// arrive in it.
const char* const kAdsNatives[] = {
    "onAdsInterstitialReady",  "onAdsInterstitialStarted", "onAdsInterstitialReward", "onAdsInterstitialClosed",
    "onAdsInterstitialFailed", "onAdsVideoReady",          "onAdsVideoStarted",       "onAdsVideoReward",
    "onAdsVideoClosed",        "onAdsVideoFailed",
};

class BridgeNativesJvm : public FakeJavaSideTest {
protected:
    // Every target appends its own name, so the order of arrival shows.
    void setRecordingTargets() {
        auto& bridge = CommonFunction::getInstance();
        auto target = [this](const char* name) {
            return [this, name] {
                received_.emplace_back(name);
            };
        };
        bridge.setCommonCallback(
            [this](const std::string& key, const std::string& value) { received_.push_back(key + "=" + value); });
        // Each target records the name of the native it belongs to, so a callback wired to the
        // wrong slot shows up as a wrong name.
        bridge.setAdsInterstitialCallback(target("onAdsInterstitialReady"), target("onAdsInterstitialStarted"),
                                          target("onAdsInterstitialReward"), target("onAdsInterstitialClosed"),
                                          target("onAdsInterstitialFailed"));
        bridge.setAdsVideoCallback(target("onAdsVideoReady"), target("onAdsVideoStarted"), target("onAdsVideoReward"),
                                   target("onAdsVideoClosed"), target("onAdsVideoFailed"));
    }

    static Received allNatives() {
        // The common callback comes first because the tests fire it before the ads natives.
        Received all{"GameShare=1"};
        all.insert(all.end(), std::begin(kAdsNatives), std::end(kAdsNatives));
        return all;
    }

    Received received_;
};

TEST_F(BridgeNativesJvm, TheLoadHookRegistersAllElevenInertNatives) {
    EXPECT_EQ(loadHookResult_, JNI_VERSION_1_6);
    EXPECT_EQ(JniEnvironment::getJavaVM(), loadedVm_);
    EXPECT_EQ(JavaSide::fire("onCommonCallback", "GameShare", "1"), "ok");
    for (const char* native : kAdsNatives) {
        // No target is set yet, so "ok" shows that Java found the native and that the call copes
        // with having nobody to tell.
        EXPECT_EQ(JavaSide::fire(native), "ok") << native;
    }
    EXPECT_EQ(engine::MainThreadQueue::getInstance().pendingCount(), 0u);
}

TEST_F(BridgeNativesJvm, NativesOnTheMainThreadReachTheirTargetsAtOnce) {
    setRecordingTargets();
    EXPECT_EQ(JavaSide::fire("onCommonCallback", "GameShare", "1"), "ok");
    for (const char* native : kAdsNatives) {
        EXPECT_EQ(JavaSide::fire(native), "ok") << native;
    }
    EXPECT_EQ(received_, allNatives());
    EXPECT_EQ(engine::MainThreadQueue::getInstance().pendingCount(), 0u);
}

TEST_F(BridgeNativesJvm, NativesFromAnotherThreadWaitForTheMainThreadQueue) {
    setRecordingTargets();
    EXPECT_EQ(JavaSide::fireOnOtherThread("onCommonCallback", "GameShare", "1"), "ok");
    for (const char* native : kAdsNatives) {
        EXPECT_EQ(JavaSide::fireOnOtherThread(native), "ok") << native;
    }
    // Nothing may arrive before runPending. The targets then run on this thread, so the list needs
    // no lock.
    EXPECT_TRUE(received_.empty());
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(received_, allNatives());
}

TEST_F(BridgeNativesJvm, CommonCallbackTextsArriveAsUtf8AndNullTextsAsEmpty) {
    setRecordingTargets();
    JavaSide::fire("onCommonCallback", nullptr, nullptr);
    JavaSide::fireOnOtherThread("onCommonCallback", "GameCenter_Rank", nullptr);
    // The queue is emptied before the last call. That call arrives directly and would otherwise
    // overtake the queued one and change the order of the list.
    engine::MainThreadQueue::getInstance().runPending();
    JavaSide::fire("onCommonCallback", "caf\xC3\xA9", "\xE5\xBC\x81");
    EXPECT_EQ(received_, (Received{"=", "GameCenter_Rank=", "caf\xC3\xA9=\xE5\xBC\x81"}));
}

TEST_F(BridgeNativesJvm, EmptyTargetsLeaveTheNativesRegisteredButInert) {
    setRecordingTargets();
    auto& bridge = CommonFunction::getInstance();
    bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
    bridge.setCommonCallback(nullptr);
    EXPECT_EQ(JavaSide::fire("onAdsVideoReward"), "ok");
    EXPECT_EQ(JavaSide::fire("onCommonCallback", "GameShare", "1"), "ok");
    EXPECT_EQ(JavaSide::fire("onAdsInterstitialClosed"), "ok");
    EXPECT_EQ(received_, Received{"onAdsInterstitialClosed"});
}

// A queued callback looks its target up when it runs, not when it is fired. The closed callback
// therefore reaches the new target, and the reward is dropped because its target is null by then.
TEST_F(BridgeNativesJvm, QueuedCallbacksGoToTheTargetSetWhenTheyRun) {
    setRecordingTargets();
    JavaSide::fireOnOtherThread("onAdsVideoClosed");
    JavaSide::fireOnOtherThread("onAdsVideoReward");
    auto& bridge = CommonFunction::getInstance();
    bridge.setAdsVideoCallback(
        nullptr, nullptr, nullptr, [this] { received_.emplace_back("new closed"); }, nullptr);
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(received_, Received{"new closed"});
}

} // namespace
