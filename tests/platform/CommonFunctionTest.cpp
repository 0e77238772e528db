/*
 * Exercises the CommonFunction bridge from three sides: its answers without a Java VM, the
 * delivery of events to stored callbacks, and the replacement of the instance by a subclass. Tests
 * share the instance that getInstance returns, so whatever one of them stores there must be
 * removed again before its locals go out of scope. Ad events enter through the deliver methods,
 * where the AdsEvent value selects one of five callback positions.
 */
#include "platform/CommonFunction.h"
#include "platform/BridgeNatives.h"
#include "platform/JniEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Without a Java VM (the desktop player, these tests) nothing may reach JNI and every answer is the
// default: texts empty, queries false, the two notification queries true.
TEST(CommonFunctionWithoutJava, EveryQueryAnswersItsDefault) {
    // The expectations below hold only without a VM, so the test ends here if one is present.
    ASSERT_EQ(JniEnvironment::getJavaVM(), nullptr);
    auto& bridge = CommonFunction::getInstance();
    EXPECT_EQ(bridge.getPackageName(), "");
    EXPECT_EQ(bridge.getPackageVersion(), "");
    EXPECT_EQ(bridge.getOSVersion(), "");
    EXPECT_EQ(bridge.getModelName(), "");
    EXPECT_EQ(bridge.getIDFA(), "");
    EXPECT_EQ(bridge.getScheduledNotifications(), "");
    EXPECT_EQ(bridge.getCurrentTime(), 0);
    EXPECT_EQ(bridge.getJavaInstance(), nullptr);
    const bool falseByDefault[] = {
        bridge.isAppInstalled("com.example.app"),
        bridge.isTablet(),
        bridge.isGoogleApiAvailable(),
        bridge.isChinaRelease(),
        bridge.isAdmobVideoReady(),
        bridge.isYomobVideoReady(),
        bridge.isAdfurikunVideoReady(),
        bridge.isWebViewVisible(),
        bridge.isUrlPreLoaded(),
        bridge.isNotificationScheduled("DAILY_2100"),
    };
    for (const bool answer : falseByDefault) {
        EXPECT_FALSE(answer);
    }
    EXPECT_TRUE(bridge.checkNotificationsPermission());
    EXPECT_TRUE(bridge.registerNotifications());
}

TEST(CommonFunctionWithoutJava, CommandsAndRegistrationsDoNothing) {
    auto& bridge = CommonFunction::getInstance();
    // These commands return nothing to compare; the test passes if they come back without touching
    // JNI. The registrations below do answer, with false.
    bridge.scheduleNotification("message", "DAILY_2100", 1470, 0, false, 0);
    bridge.setGameShareInfo("title", "text", "", "");
    bridge.createAdmobBanner(1, "unit", 0, 0, 640, 100, 640, 1024, 1080, 1920, true);
    bridge.showDialogAds("title", "message", "no", "yes", "https://example.com");
    bridge.openUrl("https://example.com", true);
    EXPECT_FALSE(BridgeNatives::registerCommonCallback());
    EXPECT_FALSE(BridgeNatives::registerAdsInterstitial());
    EXPECT_FALSE(BridgeNatives::registerAdsVideo());
}

TEST(CommonFunctionTargets, DeliveriesReachTheStoredTargetsAndEmptyTargetsDoNothing) {
    auto& bridge = CommonFunction::getInstance();
    std::string received;
    int videoRewards = 0;
    // No target is stored yet, and calling an empty std::function would throw, so a delivery has
    // to check its target first.
    bridge.deliverAdsVideo(CommonFunction::AdsEvent::Reward);
    bridge.deliverCommonCallback("GameShare", "1");
    bridge.setCommonCallback([&](const std::string& key, const std::string& value) { received = key + "=" + value; });
    // The third position receives Reward. Of the three deliveries that follow it, the video Reward
    // raises the count to 1, Closed meets a null target, and the interstitial Reward goes to a
    // separate set of callbacks, so the count stays at 1.
    bridge.setAdsVideoCallback(
        nullptr, nullptr, [&] { ++videoRewards; }, nullptr, nullptr);
    bridge.deliverCommonCallback("GameShare", "1");
    bridge.deliverAdsVideo(CommonFunction::AdsEvent::Reward);
    bridge.deliverAdsVideo(CommonFunction::AdsEvent::Closed);
    bridge.deliverAdsInterstitial(CommonFunction::AdsEvent::Reward);
    EXPECT_EQ(received, "GameShare=1");
    EXPECT_EQ(videoRewards, 1);
    // The stored lambdas refer to received and videoRewards on this stack frame, so they must be
    // gone before the test returns.
    bridge.setCommonCallback(nullptr);
    bridge.setAdsVideoCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(CommonFunctionTargets, ATargetMayReplaceTheCallbacksWhileItRuns) {
    auto& bridge = CommonFunction::getInstance();
    int closes = 0;
    bridge.setAdsInterstitialCallback(
        nullptr, nullptr, nullptr,
        [&] {
            ++closes;
            // Overwrites the very function that is running. A delivery that called the stored
            // object directly would destroy the lambda in the middle of its own body, so the
            // callable has to be kept alive until it returns.
            bridge.setAdsInterstitialCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        },
        nullptr);
    bridge.deliverAdsInterstitial(CommonFunction::AdsEvent::Closed);
    // The first delivery cleared the targets, so this one finds none and the count stays at 1.
    bridge.deliverAdsInterstitial(CommonFunction::AdsEvent::Closed);
    EXPECT_EQ(closes, 1);
}

} // namespace

namespace {

// A stand-in for the bridge, as the tests of its callers install it.
class RecordingBridge : public CommonFunction {
public:
    // Joins the arguments with bars, so that one string shows both their values and their order.
    void showAlert(const std::string& title, const std::string& message, const std::string& negative,
                   const std::string& positive, const std::string& url) override {
        alerts.push_back(title + "|" + message + "|" + negative + "|" + positive + "|" + url);
    }
    std::vector<std::string> alerts;
};

TEST(CommonFunctionSeam, AReplacementServesGetInstanceUntilRemovedAndShowDialogAdsGoesThroughShowAlert) {
    RecordingBridge recording;
    CommonFunction::setInstance(&recording);
    EXPECT_EQ(&CommonFunction::getInstance(), &recording);
    CommonFunction::getInstance().showDialogAds("Follow us", "News and gifts", "Later", "Open", "https://x.test");
    // The replacement is a local object, so it has to be taken out before the test ends, or
    // getInstance would return a dangling reference.
    CommonFunction::setInstance(nullptr);
    EXPECT_NE(&CommonFunction::getInstance(), &recording);
    // RecordingBridge does not override showDialogAds, so this entry proves that the base version
    // calls the virtual showAlert with its arguments in the same order.
    EXPECT_EQ(recording.alerts, std::vector<std::string>{"Follow us|News and gifts|Later|Open|https://x.test"});
}

} // namespace
