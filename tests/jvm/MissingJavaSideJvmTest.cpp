/*
 * Checks that the bridge keeps working when its Java side is missing in part or altogether. Three
 * fixtures start on different class paths: a class without methods or natives, one whose singleton
 * cannot be fetched, and no class at all. They share one list of expected defaults.
 * TestJavaVm::start accepts one class path per process, so the fixtures cannot share a process.
 */
#include "BridgeJvmFixture.h"

#include "platform/JniLocalRef.h"

namespace {

// What every operation answers when the Java side is incomplete or absent.
void expectDefaultsAndNoPendingException() {
    auto& bridge = CommonFunction::getInstance();
    EXPECT_EQ(bridge.getPackageName(), "");
    EXPECT_EQ(bridge.getPackageVersion(), "");
    EXPECT_EQ(bridge.getScheduledNotifications(), "");
    EXPECT_EQ(bridge.getCurrentTime(), 0);
    EXPECT_FALSE(bridge.isChinaRelease());
    EXPECT_FALSE(bridge.isAdmobVideoReady());
    EXPECT_FALSE(bridge.isAdfurikunVideoReady());
    EXPECT_FALSE(bridge.isYomobVideoReady());
    EXPECT_FALSE(bridge.isAppInstalled("com.other"));
    // The two permission questions default to true, unlike the readiness and release questions
    // above.
    EXPECT_TRUE(bridge.checkNotificationsPermission());
    EXPECT_TRUE(bridge.registerNotifications());
    // These return nothing to compare, so the check for a pending exception at the end is what
    // covers them.
    bridge.initAdmob("app");
    bridge.scheduleNotification("m", "DAILY_2100", 1, 0, false, 0);
    bridge.createAdmobBanner(1, "unit", 0, 0, 1, 1, 1, 1, 1, 1, false);
    EXPECT_TRUE(BridgeJvmFixture::noExceptionPending());
}

// A class with its singleton but none of the methods and none of the natives.
class BareJavaSideJvm : public BridgeJvmFixture {
protected:
    BareJavaSideJvm() : BridgeJvmFixture(KOBARU_BARE_JAVA_SIDE) {}
};

TEST_F(BareJavaSideJvm, MissingMethodsGiveDefaultsAndNativesCannotBeRegistered) {
    expectDefaultsAndNoPendingException();
    const JniLocalRef<jobject> singleton(JniEnvironment::current(), CommonFunction::getInstance().getJavaInstance());
    // The singleton is there, so the defaults above come from the missing methods and not from a
    // missing object.
    EXPECT_TRUE(singleton);
    // The load hook reports its version even though this class has no natives to bind; the failure
    // shows only in the result of the register call.
    EXPECT_EQ(loadHookResult_, JNI_VERSION_1_6);
    EXPECT_FALSE(BridgeNatives::registerAdsVideo());
    CommonFunction::getInstance().setCommonCallback([](const std::string&, const std::string&) {});
    EXPECT_TRUE(noExceptionPending());
}

// The class is found but its instance is not, so every operation has to stop before it reaches a
// method.
class JavaSideWithoutGetterJvm : public BridgeJvmFixture {
protected:
    JavaSideWithoutGetterJvm() : BridgeJvmFixture(KOBARU_NO_GETTER_JAVA_SIDE) {}
};

TEST_F(JavaSideWithoutGetterJvm, AMissingGetInstanceGivesDefaults) {
    EXPECT_EQ(CommonFunction::getInstance().getJavaInstance(), nullptr);
    expectDefaultsAndNoPendingException();
}

// The VM runs but the app's class is not there at all.
class NoJavaClassJvm : public BridgeJvmFixture {
protected:
    NoJavaClassJvm() : BridgeJvmFixture("") {}
};

TEST_F(NoJavaClassJvm, AMissingClassGivesDefaultsAndTheLoadHookStillSucceeds) {
    EXPECT_EQ(loadHookResult_, JNI_VERSION_1_6);
    EXPECT_EQ(CommonFunction::getInstance().getJavaInstance(), nullptr);
    expectDefaultsAndNoPendingException();
    EXPECT_FALSE(BridgeNatives::registerCommonCallback());
    EXPECT_TRUE(noExceptionPending());
}

} // namespace
