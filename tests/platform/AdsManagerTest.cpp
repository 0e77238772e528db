/*
 * Checks the ad hub and its helpers: which calls reach the ad bridge, who hears an outcome, what
 * holds an interstitial back and which addresses load inside the house ad pages. The recording
 * bridge keeps each call as text, so expectations compare strings and their order. Events go the
 * other way: a test plays them on the bridge and the hub hands them to the registered listener. In
 * the cross-promotion tests a stored launch counter decides whether an app list is requested; the
 * recorded HTTP client then answers, and the rig is stepped before the result is read. The tests
 * of the host filter, the encoder and the list parser call plain functions and need no fixture.
 */
#include "platform/AdsManager.h"

#include "AdsFixture.h"

#include "platform/AdHostFilter.h"
#include "platform/AdSettings.h"
#include "platform/AdsCrossPromotion.h"
#include "platform/HouseAdAppList.h"
#include "platform/UrlEncoding.h"
#include "storage/DataManager.h"

#include "engine/core/WebView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Event = CommonFunction::AdsEvent;

class AdsManagerTest : public ::testing::Test {
protected:
    AdsFixture fixture;
    RecordingAdsBridge& bridge = fixture.bridge;
};

// Records every event it is told, with its own name in front.
class RecordingListener : public AdsVideoListener, public AdsInterstitialListener {
public:
    // The log is held by reference, so several listeners can write to one list and a test sees
    // their order. It has to outlive the listener.
    RecordingListener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void onAdsVideoReady() override { log_.push_back(name_ + ".videoReady"); }
    void onAdsVideoStarted() override { log_.push_back(name_ + ".videoStarted"); }
    void onAdsVideoReward() override { log_.push_back(name_ + ".videoReward"); }
    void onAdsVideoClosed() override { log_.push_back(name_ + ".videoClosed"); }
    void onAdsVideoFailed() override { log_.push_back(name_ + ".videoFailed"); }
    void onAdsInterstitialStarted() override { log_.push_back(name_ + ".interstitialStarted"); }
    void onAdsInterstitialClosed() override { log_.push_back(name_ + ".interstitialClosed"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

} // namespace

TEST_F(AdsManagerTest, EachMarketCreatesItsNetworksAndBothBannersHidden) {
    const std::string admobBanners[] = {
        std::string("createAdmobBanner(0|") + AdSettings::ADMOB_BANNER_UNIT + "|320|50|320|50|false)",
        std::string("createAdmobBanner(1|") + AdSettings::ADMOB_RECTANGLE_UNIT + "|320|250|300|250|true)",
        std::string("createAdmobBanner(1|") + AdSettings::ADMOB_RECTANGLE_UNIT + "|320|724|300|250|true)"};
    fixture.ads().configureNetworks(AdsManager::Market::CHINA);
    // ElementsAre checks the order too: a network's init call has to come before the create calls
    // that use it.
    EXPECT_THAT(bridge.calls,
                ElementsAre(std::string("initAdmob(") + AdSettings::ADMOB_APP_ID + ")", admobBanners[0],
                            admobBanners[1],
                            std::string("createAdmobInterstitial(") + AdSettings::ADMOB_INTERSTITIAL_UNIT + "|false)",
                            std::string("createAdmobVideo(") + AdSettings::ADMOB_VIDEO_UNIT + ")"));

    bridge.calls.clear();
    fixture.ads().configureNetworks(AdsManager::Market::DEFAULT);
    // Entry 2 is the rectangle, after the init call and the small banner. Its position tells the
    // markets apart: China passes 250, the other two pass 724, which is 1024 - 300.
    EXPECT_EQ(bridge.calls.at(2), admobBanners[2]) << "the rectangle 300 below the top";

    bridge.calls.clear();
    fixture.ads().configureNetworks(AdsManager::Market::JAPAN);
    EXPECT_THAT(
        bridge.calls,
        ElementsAre(
            "initAdGeneration",
            std::string("createAdGenerationBanner(0|") + AdSettings::ADGENERATION_BANNER_ID + "|320|50|320|50|false)",
            std::string("createAdGenerationBanner(1|") + AdSettings::ADGENERATION_RECTANGLE_ID +
                "|320|724|300|250|true)",
            std::string("initImobile(") + AdSettings::IMOBILE_PUBLISHER_ID + "|" + AdSettings::IMOBILE_MEDIA_ID + ")",
            std::string("createImobile(") + AdSettings::IMOBILE_RETURN_SPOT_ID + "|false)",
            std::string("createImobile(") + AdSettings::IMOBILE_GAME_END_SPOT_ID + "|false)", "initAdfurikun",
            std::string("createAdfurikunInterstitial(") + AdSettings::ADFURIKUN_INTERSTITIAL_ID + "|true)",
            std::string("createAdfurikunVideo(") + AdSettings::ADFURIKUN_VIDEO_ID + ")"));
    // The list was cleared before the Japanese setup, so this covers that market; the complete
    // list checked for China holds no show call either.
    EXPECT_THAT(bridge.callsStartingWith("show"), IsEmpty());
}

TEST_F(AdsManagerTest, BannersHiddenForAWhileComeBackOnlyWhenThePlayerShouldSeeThem) {
    AdsManager& ads = fixture.ads();
    ads.configureNetworks(AdsManager::Market::DEFAULT);
    bridge.calls.clear();
    // showBanner and hideBanner are overloaded: an int names one banner, a bool addresses them
    // all. 0 and false are therefore different calls here and must not be swapped.
    ads.showBanner(0);
    ads.showBanner(7);
    EXPECT_THAT(bridge.calls, ElementsAre("showAdmobBanner(0)")) << "an unknown id does nothing";

    bridge.calls.clear();
    // Hiding them all for a while keeps the record of what the player should see. Banner 0 had
    // been shown and banner 1 had not, so the general show brings back only banner 0.
    ads.hideBanner(false);
    ads.showBanner(false);
    EXPECT_THAT(bridge.calls, ElementsAre("hideAdmobBanner(0)", "hideAdmobBanner(1)", "showAdmobBanner(0)"));
    EXPECT_TRUE(ads.getBanners()[0]->isVisible());
    EXPECT_FALSE(ads.getBanners()[1]->isVisible());

    bridge.calls.clear();
    // Hiding by id also withdraws the wish to see the banner. The general show then finds nothing
    // to bring back, and the hide is the only call recorded.
    ads.hideBanner(0);
    ads.showBanner(false);
    EXPECT_THAT(bridge.calls, ElementsAre("hideAdmobBanner(0)")) << "hidden by id stays hidden";
}

TEST_F(AdsManagerTest, AnInterstitialNeverFollowsATripAwayTheGameCausedUntilTheReturnIsOver) {
    AdsManager& ads = fixture.ads();
    // mayPause() only marks a pause as expected. The pause() that follows turns the mark into a
    // hold, during which unforced interstitials are dropped.
    ads.mayPause();
    ads.pause();
    EXPECT_TRUE(ads.isInterstitialPaused());
    ads.showInterstitialAdmob("unit", false);
    ads.showInterstitialImobile("spot", false);
    ads.showInterstitialAdfurikun("app", false);
    EXPECT_THAT(bridge.callsStartingWith("show"), IsEmpty());
    // The forced flag gets past the hold; the three unforced requests above left no trace on the
    // bridge.
    ads.showInterstitialAdmob("unit", true);
    EXPECT_THAT(bridge.callsStartingWith("show"), ElementsAre("showAdmobInterstitial(unit|forced)"));

    // resume() lifts the hold and clears the mark as well, so the next trip is judged afresh.
    ads.resume();
    EXPECT_FALSE(ads.isInterstitialPaused());
    EXPECT_FALSE(ads.isPausePending());
    EXPECT_THAT(bridge.callsStartingWith("p"), ElementsAre("pauseAdsLoading"));
    EXPECT_THAT(bridge.callsStartingWith("resume"), ElementsAre("resumeAdsLoading"));

    // A trip the player made: nothing is held back. A show counts as the game's own cause.
    ads.pause();
    EXPECT_FALSE(ads.isInterstitialPaused());
    ads.showInterstitialImobile("spot", false);
    EXPECT_THAT(bridge.callsStartingWith("showImobile"), ElementsAre("showImobile(spot|not forced)"));
    ads.resume();
    // No mayPause() here: showing an interstitial raises the mark by itself. The pause that the ad
    // causes then becomes a hold, and no second interstitial meets the player on the return.
    ads.showInterstitialImobile("spot", false);
    EXPECT_TRUE(ads.isPausePending());
    ads.pause();
    EXPECT_TRUE(ads.isInterstitialPaused());
}

TEST_F(AdsManagerTest, VideoOutcomesReachOnlyTheListenerRegisteredLast) {
    std::vector<std::string> log;
    RecordingListener first(log, "first");
    RecordingListener second(log, "second");
    AdsManager& ads = fixture.ads();
    ads.setAdsVideoListener(&first);
    // There is one video slot, so this registration replaces the first listener, which hears
    // nothing from here on.
    ads.setAdsVideoListener(&second);
    EXPECT_THAT(log, IsEmpty()) << "no video ready";

    // No ready flag is up, and the show still goes through: asking isVideoReady() beforehand is
    // left to the caller.
    ads.showVideoAdmob();
    ads.showVideoAdmob();
    ads.showVideoAdfurikun();
    // The prefix matches both showAdmobVideo and showAdfurikunVideo, so a video started on the
    // second network would be seen as well.
    EXPECT_THAT(bridge.callsStartingWith("showA"), ElementsAre("showAdmobVideo")) << "one video at a time";
    EXPECT_TRUE(ads.isVideoShowing());
    for (Event event : {Event::Started, Event::Reward, Event::Closed}) {
        bridge.playVideo(event);
    }
    EXPECT_THAT(log, ElementsAre("second.videoStarted", "second.videoReward", "second.videoClosed"));
    EXPECT_FALSE(ads.isVideoShowing());

    log.clear();
    // Accepted because Closed ended the first video. A failure has to end this one likewise, or
    // later requests would be ignored.
    ads.showVideoAdfurikun();
    bridge.playVideo(Event::Failed);
    EXPECT_THAT(log, ElementsAre("second.videoFailed"));
    EXPECT_FALSE(ads.isVideoShowing());

    log.clear();
    ads.setAdsVideoListener(nullptr);
    // The slot is empty now, so the hub has to drop the event and not call through a null pointer.
    bridge.playVideo(Event::Closed);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(AdsManagerTest, AListenerRegisteredWhileAVideoIsReadyHearsSoAtOnce) {
    std::vector<std::string> log;
    RecordingListener listener(log, "page");
    // The list holds pointers to members, and each round raises one flag alone, so a single ready
    // network is enough for isVideoReady(). The last round leaves yomobReady up, and the
    // registration after the loop relies on that.
    for (auto ready :
         {&RecordingAdsBridge::adfurikunReady, &RecordingAdsBridge::admobReady, &RecordingAdsBridge::yomobReady}) {
        bridge.adfurikunReady = bridge.admobReady = bridge.yomobReady = false;
        bridge.*ready = true;
        EXPECT_TRUE(fixture.ads().isVideoReady());
    }
    fixture.ads().setAdsVideoListener(&listener);
    EXPECT_THAT(log, ElementsAre("page.videoReady"));
}

TEST_F(AdsManagerTest, InterstitialEventsGoToTheStoredListenerAndNowhereOnceCleared) {
    std::vector<std::string> log;
    RecordingListener listener(log, "page");
    AdsManager& ads = fixture.ads();
    ads.setAdsInterstitialListener(&listener);
    // Only Started and Closed are passed on to an interstitial listener; Ready, Reward and Failed
    // add nothing to the log.
    for (Event event : {Event::Ready, Event::Started, Event::Reward, Event::Closed, Event::Failed}) {
        bridge.playInterstitial(event);
    }
    EXPECT_THAT(log, ElementsAre("page.interstitialStarted", "page.interstitialClosed"));
    ads.setAdsInterstitialListener(nullptr);
    bridge.playInterstitial(Event::Closed);
    // Still the two entries from before: the close played after the clearing went nowhere.
    EXPECT_EQ(log.size(), 2u);
}

// A package name is the bridge's answer, so it may hold anything: it must stay one query value.
TEST_F(AdsManagerTest, ThePackageNameIsOneEncodedValueInBothHouseAdAddresses) {
    // Language source and package name are set before ads() is first called, since the hub has
    // already loaded both pages when the addresses are read below.
    AdsManager::setLanguageCodeSource([] { return "en"; });
    // Unencoded, this name would end pn at the ampersand, begin a parameter c and cut the address
    // off at the hash. Encoded, & becomes %26, = %3D, the space %20, # %23, / %2F and ? %3F, while
    // the dot stays as it is.
    bridge.packageName = "a.b&c=d #/?x";
    AdsManager& ads = fixture.ads();
    const std::string base = AdSettings::HOUSE_AD_BASE_URL;
    EXPECT_THAT(ads.getMoreAppView()->getLoadedUrls(),
                ElementsAre(base + "app/apps2.php?l=en&os=android&pn=a.b%26c%3Dd%20%23%2F%3Fx"));
    EXPECT_THAT(ads.getIconView()->getLoadedUrls(),
                ElementsAre(base + "ad/android/house_top/?pn=a.b%26c%3Dd%20%23%2F%3Fx&l=en"));
}

TEST_F(AdsManagerTest, StartUpLoadsBothHiddenHouseAdPagesForTheDeviceLanguage) {
    AdsManager::setLanguageCodeSource([] { return "ja"; });
    AdsManager& ads = fixture.ads();
    const std::string base = AdSettings::HOUSE_AD_BASE_URL;
    // The two ASSERTs stop the test before a missing view is used through a null pointer.
    ASSERT_NE(ads.getMoreAppView(), nullptr);
    ASSERT_NE(ads.getIconView(), nullptr);
    EXPECT_THAT(ads.getMoreAppView()->getLoadedUrls(),
                ElementsAre(base + "app/apps2.php?l=ja&os=android&pn=com.example.app"));
    EXPECT_THAT(ads.getIconView()->getLoadedUrls(),
                ElementsAre(base + "ad/android/house_top/?pn=com.example.app&l=ja"));
    EXPECT_FALSE(ads.getMoreAppView()->isVisible());
    // The page is loaded ahead of time but belongs to no scene yet, so nothing is drawn.
    EXPECT_EQ(ads.getMoreAppView()->getParent(), nullptr);

    ads.showWebViewIcon(fixture.rig.scene(), Gravity::BOTTOM);
    EXPECT_EQ(ads.getIconView()->getParent(), fixture.rig.scene());
    EXPECT_EQ(ads.getIconView()->getPosition().y, 0);
    // Calling this again while the strip is up moves it: y goes from 0 at the bottom to 1024 at
    // the top.
    ads.showWebViewIcon(fixture.rig.scene(), Gravity::TOP);
    EXPECT_EQ(ads.getIconView()->getPosition().y, 1024);
    ads.hideWebViewIcon();
    // Hiding takes the strip out of the scene, so it does not hold on to a scene that may be
    // replaced.
    EXPECT_EQ(ads.getIconView()->getParent(), nullptr);
    EXPECT_FALSE(ads.isIconShown());
}

TEST(AdHostFilterTest, OnlyTheConfiguredHostsAndTheirSubdomainsLoadInside) {
    const std::vector<std::string> hosts{"ads.host"};
    struct Case {
        const char* url;
        bool allowed;
    };
    // Many refused addresses contain the configured host without having it as their host: in the
    // query, as the front of a longer name, or as the tail of a name with no dot before it. Others
    // are refused for their form, whatever host follows: a user part before an at sign, a
    // backslash even in the path, a tab, a space or a percent sign in the host, or a colon with no
    // port. Only http and https pass, a valid port is accepted, and letter case in the host does
    // not matter.
    const Case cases[] = {
        {"https://ads.host/x", true},
        {"http://ADS.host/x", true},
        {"https://cdn.ads.host/x", true},
        {"https://evil.example/?u=ads.host", false},
        {"https://ads.host.evil.example/", false},
        {"https://evilads.host/", false},
        {"https://ads.host@evil.example/", false},
        {"https://evil.example\\@ads.host/", false},
        {"https://evil.example\\.ads.host/", false},
        {"https:\\\\evil.example/ads.host", false},
        {"https://user@ads.host/", false},
        {"https://evil.example%2f@ads.host/", false},
        {"https://ads.h%6fst/", false},
        {"https://evil.example\t.ads.host/", false},
        {"https://evil.example .ads.host/", false},
        {"https://ads.host:8443/x?y=1#z", true},
        {"https://ads.host:/x", false},
        {"https://ads.host/a\\b", false},
        {"javascript:alert('ads.host')", false},
        {"ftp://ads.host/", false},
        {"ads.host/x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdHostFilter::isAllowed(c.url, hosts), c.allowed) << c.url;
    }
}

// Read without a URL library: what the filter's host is must agree with what libcurl read before.
TEST(AdHostFilterTest, TheHostComesOnlyFromAPlainAuthority) {
    struct Case {
        const char* url;
        const char* host;
    };
    // An empty host means the address was refused. A host comes back in lower case and without its
    // port; 65535 is the highest port taken, and a second colon refuses the address. A bracketed
    // IPv6 host keeps its brackets and needs the closing one. A numeric host must have exactly
    // four decimal parts: shortened, hexadecimal, five-part and zero-led forms are refused,
    // because URL parsers differ in how they read them. Digits inside an ordinary name, as in
    // a1.b2, do no harm.
    const Case cases[] = {
        {"HTTPS://Ads.Host", "ads.host"}, {"https://ads.host:65535/", "ads.host"},
        {"https://ads.host:99999/", ""},  {"https://ads.host:8080:80/", ""},
        {"https://[::1]:80/", "[::1]"},   {"https://[::1/", ""},
        {"https://1.2.3.4/", "1.2.3.4"},  {"https://127.1/", ""},
        {"https://0x7f.0.0.1/", ""},      {"https://1.2.3.4.5/", ""},
        {"https://01.2.3.4/", ""},        {"https://a1.b2/", "a1.b2"},
        {"ws://ads.host/", ""},           {"https:///x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdHostFilter::hostOf(c.url), c.host) << c.url;
    }
}

TEST(UrlEncodingTest, EveryByteButTheUnreservedOnesIsPercentEncoded) {
    std::string all;
    std::string expected;
    // Input and expected text grow side by side over all 256 values. Byte 0 is among them, so the
    // encoder has to go by the string's length and not stop at a null.
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
        // byte stays an int from 0 to 255, the range std::isalnum is defined for; a negative char
        // would fall outside it.
        const bool unreserved = std::isalnum(byte) != 0 || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        // Room for the percent sign, two hex digits and the closing null: byte 32 gives %20, byte
        // 255 gives %FF.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        expected += unreserved ? std::string(1, static_cast<char>(byte)) : std::string(escaped);
    }
    EXPECT_EQ(UrlEncoding::encodeQueryValue(all), expected);
    EXPECT_EQ(UrlEncoding::encodeQueryValue("a=1&b=2"), "a%3D1%26b%3D2");
    EXPECT_EQ(UrlEncoding::encodeQueryValue(""), "");
}

TEST_F(AdsManagerTest, TheStripLoadsHouseAdPagesAndSendsTheRestOutWithoutAnAdOnReturn) {
    AdsManager& ads = fixture.ads();
    const std::string inside = std::string("https://") + AdSettings::HOUSE_AD_HOST + "/next";
    const std::string mention = std::string("https://evil.example/?u=") + AdSettings::HOUSE_AD_HOST;
    // navigate() returns true when the strip loads the address itself. The player stays in the
    // game, so no pause is marked as expected.
    EXPECT_TRUE(ads.getIconView()->navigate(inside));
    EXPECT_FALSE(ads.isPausePending());
    // The house host appears only in the query, so the address goes to the opener instead. That
    // sends the player out of the game, and the mark is raised so that no interstitial greets the
    // return.
    EXPECT_FALSE(ads.getIconView()->navigate(mention));
    EXPECT_THAT(fixture.opened, ElementsAre(mention));
    EXPECT_TRUE(ads.isPausePending());

    ads.pause();
    // The same address was accepted a moment ago. During the pause it is refused and not handed to
    // the opener either, so opened still holds one entry.
    EXPECT_FALSE(ads.getIconView()->navigate(inside)) << "nothing loads while away";
    EXPECT_EQ(fixture.opened.size(), 1u);
}

TEST(HouseAdAppListTest, TheLaunchCounterRunsFromZeroThroughOneToSixAndRecoversFromBadValues) {
    struct Case {
        int stored;
        int next;
    };
    // The counter runs -1, 0, 1 up to 6 and then back to 1, so 0 is not part of the cycle. Values
    // outside that range, here -5, 7, 9 and both int limits, start over at 0. The range has to be
    // checked before one is added, since INT32_MAX + 1 would overflow.
    const Case cases[] = {{-1, 0}, {0, 1}, {5, 6}, {6, 1}, {-5, 0}, {7, 0}, {9, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(HouseAdAppList::nextLaunchCount(c.stored), c.next) << c.stored;
    }
    // The count starts at 1 and the index at 0, wrapping at the end of the list: count 3 of 3 apps
    // gives 2, count 4 gives (4 - 1) % 3 = 0.
    EXPECT_EQ(HouseAdAppList::pick(1, 3), 0u);
    EXPECT_EQ(HouseAdAppList::pick(3, 3), 2u);
    EXPECT_EQ(HouseAdAppList::pick(4, 3), 0u);
    EXPECT_EQ(HouseAdAppList::pick(2, 2), 1u);
    EXPECT_EQ(HouseAdAppList::pick(-5, 3), 0u) << "never before the list";
}

TEST(HouseAdAppListTest, EntriesOfTheWrongShapeAreSkippedOrReadAsEmpty) {
    // App1 is a number and not an object, so it is skipped. App2 is kept although its image has
    // the wrong type: the image reads as empty and the link survives.
    const auto apps = HouseAdAppList::parse(R"({"App1":5,"App2":{"img":3,"URL":"https://x"}})");
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].image, "");
    EXPECT_EQ(apps[0].link, "https://x");
    EXPECT_THAT(HouseAdAppList::parse("[1,2]"), IsEmpty());
    EXPECT_THAT(HouseAdAppList::parse("{not json"), IsEmpty());
    // This entry is well formed, but App4 is not among the keys the parser reads.
    EXPECT_THAT(HouseAdAppList::parse(R"({"App4":{"img":"a","URL":"b"}})"), IsEmpty());
}

namespace {

// One launch with the stored counter, dialog ads allowed, the app list asked for and answered.
struct Launch {
    int savedCount = 0;
    bool requested = false;
    std::string picked;
};

// Plays one whole launch and returns copies of its results. Each call builds its own fixture, and
// with it a new settings file, so a counter stored for one case cannot leak into the next.
Launch launchWith(int storedCount, const std::string& reply, bool chinaRelease = false) {
    AdsFixture fixture;
    fixture.bridge.chinaRelease = chinaRelease;
    DataManager::getInstance().saveData(AdsManager::LAUNCH_COUNT_KEY, storedCount, false);
    AdsManager& ads = fixture.ads();
    ads.setHasDialogAds(true);
    ads.createCrossPromotionAd("https://list.example/top");
    Launch launch;
    // The default of -99 matches no expected count, so a counter that could not be read would show
    // up as a failure.
    launch.savedCount = DataManager::getInstance().loadData(AdsManager::LAUNCH_COUNT_KEY, -99, false);
    launch.requested = !fixture.http->sent().empty();
    // Without a request there is nothing to answer, and sent()[0] would index an empty list.
    if (launch.requested) {
        EXPECT_EQ(fixture.http->sent()[0].request.tag, AdsManager::APP_LIST_TAG);
        EXPECT_EQ(fixture.http->sent()[0].request.url,
                  std::string("https://list.example/top") + (chinaRelease ? "&s=taptap" : ""));
        fixture.http->replyTo(AdsManager::APP_LIST_TAG, engine::RecordingHttpClient::ok(reply));
        // The steps let the reply be dealt with before the picked app is read.
        fixture.rig.step(2);
        if (ads.getCrossPromotionApp()) {
            launch.picked = ads.getCrossPromotionApp()->link;
        }
    }
    return launch;
}

} // namespace

TEST(AdsCrossPromotionRequestTest, EachLaunchRotatesToTheNextAppOfTheList) {
    const std::string three = R"({"App1":{"img":"i1","URL":"one"},"App2":{"img":"i2","URL":"two"},
                                  "App3":{"img":"i3","URL":"three"}})";
    // With App2 left out the list has two entries, and App3 moves up to index 1.
    const std::string twoOfThree = R"({"App1":{"img":"i1","URL":"one"},"App3":{"img":"i3","URL":"three"}})";
    struct Case {
        int stored;
        std::string reply;
        int saved;
        bool requested;
        std::string picked;
    };
    // A launch whose saved count is 0 requests nothing, which covers the first launch and those
    // that start over from a bad value. Stored 3 saves 4 and picks index (4 - 1) % 3 = 0, "one".
    // Stored 1 with the shorter list saves 2 and picks index 1, "three". An empty or wrongly
    // shaped reply picks no app, but the launch has been counted by then.
    const Case cases[] = {
        {-1, three, 0, false, ""},  {-5, three, 0, false, ""},         {9, three, 0, false, ""},
        {0, three, 1, true, "one"}, {2, three, 3, true, "three"},      {3, three, 4, true, "one"},
        {6, three, 1, true, "one"}, {1, twoOfThree, 2, true, "three"}, {1, "[]", 2, true, ""},
        {1, "{}", 2, true, ""},
    };
    for (const Case& c : cases) {
        const Launch launch = launchWith(c.stored, c.reply);
        EXPECT_EQ(launch.savedCount, c.saved) << c.stored;
        EXPECT_EQ(launch.requested, c.requested) << c.stored;
        EXPECT_EQ(launch.picked, c.picked) << c.stored << " " << c.reply;
    }
    // Stored 1 saves 2, which is index 1 of the full list.
    EXPECT_EQ(launchWith(1, three, true).picked, "two") << "the Chinese build asks its own list";
}

TEST(AdsCrossPromotionRequestTest, AFailedRequestOrNoDialogAdsCreatesNothing) {
    AdsFixture fixture;
    // From a stored 2 the count moves on to one that does request the list, so the empty check
    // below can only be due to the missing permission for dialog ads.
    DataManager::getInstance().saveData(AdsManager::LAUNCH_COUNT_KEY, 2, false);
    AdsManager& ads = fixture.ads();
    ads.createCrossPromotionAd("https://list.example/top");
    EXPECT_TRUE(fixture.http->sent().empty()) << "dialog ads not allowed";
    ads.setHasDialogAds(true);
    ads.createCrossPromotionAd("https://list.example/top");
    // Exactly one request: the earlier call did not leave one waiting for the permission.
    ASSERT_EQ(fixture.http->sent().size(), 1u);
    // After a failure the hub holds no app, so callers have to expect an empty result from
    // getCrossPromotionApp().
    fixture.http->replyTo(AdsManager::APP_LIST_TAG, engine::RecordingHttpClient::failure("refused"));
    fixture.rig.step(2);
    EXPECT_FALSE(ads.getCrossPromotionApp());
}

TEST(AdsCrossPromotionRequestTest, ThePickedAppBecomesTheOneDialogOfTheLaunchAndFetchesItsImage) {
    AdsFixture fixture;
    // Stored 0 moves on to 1, the lowest count that requests the list, and index 0 is the only
    // entry of the reply.
    DataManager::getInstance().saveData(AdsManager::LAUNCH_COUNT_KEY, 0, false);
    AdsManager& ads = fixture.ads();
    ads.setHasDialogAds(true);
    ads.createCrossPromotionAd("https://list.example/top");
    fixture.http->replyTo(AdsManager::APP_LIST_TAG,
                          engine::RecordingHttpClient::ok(
                              R"({"App1":{"img":"https://img.example/a.png","URL":"https://store.example/a"}})"));
    fixture.rig.step(2);
    AdsCrossPromotion* dialog = ads.getCrossPromotion();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLink(), "https://store.example/a");
    // Request 0 was for the list. The second one is sent without another call by the test, once
    // the dialog exists, and its own tag tells the image reply from the list reply.
    ASSERT_EQ(fixture.http->sent().size(), 2u);
    EXPECT_EQ(fixture.http->sent()[1].request.tag, AdsCrossPromotion::IMAGE_REQUEST_TAG);
    EXPECT_EQ(fixture.http->sent()[1].request.url, "https://img.example/a.png");
}
