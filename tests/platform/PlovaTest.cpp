#include "platform/PLOVA.h"
#include "engine/core/Log.h"
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/UserDefault.h"
#include "platform/CommonFunction.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "support/LoopbackServer.h"
#include "support/NetworkRig.h"
#include "support/SceneRig.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::RecordingHttpClient;

class DeviceJavaSide : public CommonFunction {
public:
    std::string getPackageName() override { return "com.velmora.kobaru"; }
    std::string getPackageVersion() override { return "1.2"; }
    std::string getOSVersion() override { return "14"; }
    std::string getModelName() override { return model; }
    std::string model = "Pixel 7";
};

// The form's fields, decoded, in order.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                            equals == std::string::npos ? ""
                                                        : httplib::detail::decode_url(pair.substr(equals + 1), true));
        start = end + 1;
    }
    return fields;
}

// The build's report address, and a client that answers only when told to.
RecordingHttpClient& installRecorder() {
    ServiceAddresses addresses;
    addresses.reportServiceBase = "https://report.example.com";
    ServiceAddresses::install(addresses);
    auto recorder = std::make_unique<RecordingHttpClient>();
    RecordingHttpClient& http = *recorder;
    engine::HttpClient::install(std::move(recorder));
    return http;
}

class PlovaTest : public ::testing::Test {
protected:
    PlovaTest() {
        CommonFunction::setInstance(&javaSide);
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
    }
    ~PlovaTest() override { CommonFunction::setInstance(nullptr); }

    int deviceId() { return engine::UserDefault::getInstance().getIntegerForKey(PLOVA::DEVICE_ID_KEY, 0); }

    SceneRig rig;
    DeviceJavaSide javaSide;
};

TEST_F(PlovaTest, PostsTheFormWithBasicAuthAndKeepsTheNumberAndTheDialogPermission) {
    NetworkRig network;
    std::vector<std::string> logLines;
    engine::Log::setSink([&](engine::Log::Level, const std::string& tag, const std::string& line) {
        logLines.push_back(tag + ": " + line);
    });
    int dialogAds = 0;
    PLOVA* report = PLOVA::getInstance();
    ASSERT_NE(report, nullptr);
    report->setDialogAdsHook([&](bool allowed) { dialogAds += allowed ? 1 : 0; });
    report->logIn();
    report->logIn();
    ASSERT_TRUE(network.settle());

    const auto received = network.server().received();
    ASSERT_EQ(received.size(), 1u) << "a second logIn while one is out sends nothing";
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/plova/post/post_android.php");
    EXPECT_EQ(received[0].headers.at("Authorization"), "Basic cmVwb3J0ZXI6czNjcmV0") << "reporter:s3cret";
    EXPECT_EQ(received[0].body, "pn=com.velmora.kobaru&pv=1.2&ov=14&lang=en&model=Pixel%207&json=1");
    EXPECT_EQ(deviceId(), 42);
    EXPECT_EQ(dialogAds, 1);
    EXPECT_TRUE(report->isDone());
    EXPECT_FALSE(report->isInProgress());
    engine::Log::setSink({});
    for (const std::string& line : logLines) {
        for (const char* secret : {"Authorization", "cmVwb3J0ZXI6czNjcmV0", "s3cret", "device_id", "42"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST_F(PlovaTest, AKnownNumberAndAJapaneseDeviceShowInTheFormAndEveryValueIsEncoded) {
    NetworkRig network;
    engine::UserDefault::getInstance().setIntegerForKey(PLOVA::DEVICE_ID_KEY, 42);
    LocaleManager::setDeviceLanguageSource([] { return JAPANESE; });
    javaSide.model = "A&id=7 B+";
    PLOVA::getInstance()->logIn();
    ASSERT_TRUE(network.settle());
    const auto received = network.server().received();
    ASSERT_EQ(received.size(), 1u);
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(formFields(received[0].body), (Fields{{"pn", "com.velmora.kobaru"},
                                                    {"pv", "1.2"},
                                                    {"ov", "14"},
                                                    {"lang", "ja"},
                                                    {"model", "A&id=7 B+"},
                                                    {"json", "1"},
                                                    {"id", "42"}}));
}

TEST_F(PlovaTest, OnlyAPositiveIntegerOfThirtyTwoBitsBecomesTheDeviceNumber) {
    struct Case {
        const char* body;
        int expectedId;
        bool dialogAds;
    };
    for (const Case& c : {Case{R"({"USERID":"42"})", 7, false}, Case{R"({"USERID":4.5})", 7, false},
                          Case{R"({"USERID":5000000000})", 7, false}, Case{R"({"USERID":0})", 7, false},
                          Case{R"({"USERID":-5,"DIALOGAD":1})", 7, true}, Case{R"({"USERID":42})", 42, false},
                          Case{R"({"USERID":42,"DIALOGAD":null})", 42, true}}) {
        SceneRig caseRig;
        CommonFunction::setInstance(&javaSide);
        RecordingHttpClient& http = installRecorder();
        engine::UserDefault::getInstance().setIntegerForKey(PLOVA::DEVICE_ID_KEY, 7);
        PLOVA* report = PLOVA::getInstance();
        report->logIn();
        ASSERT_TRUE(http.replyTo(PLOVA::REQUEST_TAG, RecordingHttpClient::ok(c.body)));
        caseRig.step();
        EXPECT_EQ(deviceId(), c.expectedId) << c.body;
        EXPECT_EQ(report->hasDialogAds(), c.dialogAds) << c.body;
        EXPECT_TRUE(report->isDone()) << c.body;
    }
}

TEST_F(PlovaTest, OnlyTheFirstCompleteReplyOfStatus200Counts) {
    RecordingHttpClient& http = installRecorder();
    PLOVA* report = PLOVA::getInstance();
    for (const auto& [body, status] : std::vector<std::pair<std::string, long>>{
             {R"({"USERID":5,"DIALOGAD":1})", 201}, {"<html>", 200}, {"[42]", 200}, {"", 200}}) {
        report->logIn();
        ASSERT_TRUE(http.replyTo(PLOVA::REQUEST_TAG, RecordingHttpClient::ok(body, status)));
        rig.step();
        EXPECT_FALSE(report->isDone()) << body;
        EXPECT_FALSE(report->hasDialogAds()) << body;
        EXPECT_EQ(deviceId(), 0) << body;
    }
    report->logIn();
    ASSERT_TRUE(http.replyTo(PLOVA::REQUEST_TAG, RecordingHttpClient::ok(R"({"USERID":5})")));
    rig.step();
    report->logIn();
    ASSERT_TRUE(http.replyTo(PLOVA::REQUEST_TAG, RecordingHttpClient::ok(R"({"USERID":9,"DIALOGAD":1})")));
    rig.step();
    EXPECT_EQ(deviceId(), 5) << "later replies are ignored";
    EXPECT_FALSE(report->hasDialogAds());
}

TEST_F(PlovaTest, EveryKindOfNetworkFailureChangesNothing) {
    for (const NetworkFailure failure : allNetworkFailures()) {
        SceneRig caseRig;
        CommonFunction::setInstance(&javaSide);
        NetworkRig network;
        RefusingPort refusing;
        arrange(network, failure, refusing.port());
        engine::UserDefault::getInstance().setIntegerForKey(PLOVA::DEVICE_ID_KEY, 7);
        PLOVA* report = PLOVA::getInstance();
        report->logIn();
        ASSERT_TRUE(network.settle()) << describe(failure);
        EXPECT_EQ(deviceId(), 7) << describe(failure);
        EXPECT_FALSE(report->isDone()) << describe(failure);
        EXPECT_FALSE(report->isInProgress()) << describe(failure);
        EXPECT_FALSE(report->hasDialogAds()) << describe(failure);
    }
}

} // namespace
