// The game's web services against a hostile server of the test's own on loopback, through the real
// network client: every hostile reply is a failed one and changes nothing that was stored.
#include "engine/core/UserDefault.h"
#include "platform/CommonFunction.h"
#include "platform/PLOVA.h"
#include "services/DeviceClock.h"
#include "services/Heart.h"
#include "services/HeartManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "support/LoopbackServer.h"
#include "support/NetworkRig.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kReportPath = "/plova/post/post_android.php";
constexpr int kStoredId = 7;

class DeviceJavaSide : public CommonFunction {
public:
    std::string getPackageName() override { return "com.velmora.kobaru"; }
    std::string getModelName() override { return "Pixel 7"; }
};

class HostileServerTest : public ::testing::Test {
protected:
    HostileServerTest() {
        CommonFunction::setInstance(&javaSide);
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
        network.pointAt(hostile.url(""));
        engine::UserDefault::getInstance().setIntegerForKey(PLOVA::DEVICE_ID_KEY, kStoredId);
    }
    ~HostileServerTest() override { CommonFunction::setInstance(nullptr); }

    int deviceId() { return engine::UserDefault::getInstance().getIntegerForKey(PLOVA::DEVICE_ID_KEY, 0); }

    // Sends the report and waits for its reply.
    PLOVA* report() {
        PLOVA* plova = PLOVA::getInstance();
        plova->logIn();
        EXPECT_TRUE(network.settle());
        return plova;
    }

    // The server outlives the client, so that no open connection holds its stop.
    LoopbackServer hostile;
    SceneRig rig;
    DeviceJavaSide javaSide;
    NetworkRig network;
};

TEST_F(HostileServerTest, AReportReplyNestedAMillionDeepOrWithoutAPositiveNumberKeepsTheStoredOne) {
    // The second is a complete reply, so the report is done after it.
    for (const std::string& body : {std::string(1000000, '['), std::string(R"({"USERID":-5,"DIALOGAD":1})")}) {
        hostile.serve(kReportPath, {200, body, "application/json", {}});
        report();
        EXPECT_EQ(deviceId(), kStoredId) << body.substr(0, 30);
        PLOVA::getInstance()->logIn();
        ASSERT_TRUE(network.settle());
        const auto sent = hostile.received();
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back().body.find("&id=7"), std::string::npos) << "the next report still carries the number";
    }
}

TEST_F(HostileServerTest, AReportRedirectedToAnotherServerSendsItNothingAndStoresNothing) {
    LoopbackServer elsewhere;
    elsewhere.serve(kReportPath, {200, R"({"USERID":666,"DIALOGAD":1})", "application/json", {}});
    hostile.serve(kReportPath, {307, "", "text/plain", {{"Location", elsewhere.url(kReportPath)}}});
    PLOVA* plova = report();
    EXPECT_EQ(elsewhere.requestCount(), 0u) << "the form (model, OS, number) stays with the report service";
    EXPECT_EQ(deviceId(), kStoredId);
    EXPECT_FALSE(plova->hasDialogAds());
    EXPECT_FALSE(plova->isDone());
}

TEST_F(HostileServerTest, AHeartClockInTheWrongLayoutOrNestedAMillionDeepRecordsNothing) {
    constexpr int64_t kNow = 1767225600; // 2026-01-01 00:00:00 UTC
    DeviceClock::install([] { return kNow; });
    for (const std::string& body : {std::string(R"({"timeInString":"20260101000000"})"), std::string(1000000, '['),
                                    std::string("[1]"), std::string("5")}) {
        hostile.serve("/getCurrentTime.php", {200, body, "application/json", {}});
        Heart heart;
        heart.init(5, 1800);
        heart.setCanGetServerTime(true);
        ASSERT_TRUE(network.settle());
        EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("HM_HAS_DT_RECORD")) << body.substr(0, 30);
        EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("HM_DIFF_TIME")) << body.substr(0, 30);
    }
    hostile.serve("/getCurrentTime.php", {200, R"({"timeInString":"1767225590"})", "application/json", {}});
    Heart heart;
    heart.init(5, 1800);
    heart.setCanGetServerTime(true);
    ASSERT_TRUE(network.settle());
    EXPECT_TRUE(engine::UserDefault::getInstance().hasKey("HM_DIFF_TIME")) << "a plausible time is recorded";
}

} // namespace
