#include "desktop/standin/DesktopJavaSide.h"

#include "desktop/standin/DesktopGameServices.h"
#include "desktop/standin/QuitDialog.h"

#include "engine/core/Button.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Scene.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/WebView.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using Event = CommonFunction::AdsEvent;
using Mode = AdStandIn::Mode;

namespace {

// Reads in binary mode so that picture bytes compare exactly. A file that cannot be opened gives
// an empty string, which then fails in the caller's comparison or parse.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in in the bridge's place on a fresh scene, with every callback the Java side reports recorded
// as "interstitial Ready", "video Reward", "common GameShareResult=1".
class DesktopJavaSideTest : public ::testing::Test {
protected:
    void start(Mode mode = Mode::Normal, const std::function<void(DesktopJavaSide::Options&)>& adjust = nullptr) {
        rig.runScene();
        DesktopJavaSide::Options options;
        options.ads = mode;
        options.packageName = "com.example.game";
        options.packageVersion = "1.2.3";
        options.quit = [this] {
            ++quits;
        };
        if (adjust) {
            adjust(options);
        }
        javaSide = &DesktopJavaSide::install(options);
        CommonFunction& bridge = CommonFunction::getInstance();
        const auto recorder = [this](const std::string& name) {
            // Keeps a copy of the name, because the parameter is gone by the time the callback
            // fires.
            return [this, name] {
                events.push_back(name);
            };
        };
        bridge.setAdsInterstitialCallback(recorder("interstitial Ready"), recorder("interstitial Started"),
                                          recorder("interstitial Reward"), recorder("interstitial Closed"),
                                          recorder("interstitial Failed"));
        bridge.setAdsVideoCallback(recorder("video Ready"), recorder("video Started"), recorder("video Reward"),
                                   recorder("video Closed"), recorder("video Failed"));
        bridge.setCommonCallback([this](const std::string& key, const std::string& value) {
            events.push_back("common " + key + "=" + value);
        });
        engine::UrlOpener::install([this](const std::string& url) {
            opened.push_back(url);
            // Reports the address as opened, so nothing leaves the test.
            return true;
        });
        rig.step();
    }
    // A button in the middle of the game's scene; what it answers is how many taps reached it.
    const int& addButtonUnderneath() {
        engine::Button* below = engine::Button::create();
        below->setContentSize({200, 200});
        below->ignoreContentAdaptWithSize(false);
        below->setPosition(320, 512);
        below->addClickEventListener([this](engine::Ref*) { ++clicksUnderneath; });
        rig.scene()->addChild(below);
        return clicksUnderneath;
    }
    void TearDown() override {
        DesktopJavaSide::uninstall();
        engine::UrlOpener::reset();
    }

    SceneRig rig;
    DesktopJavaSide* javaSide = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> opened;
    int quits = 0;
    int clicksUnderneath = 0;
};

// The middle in the node's own coordinates, turned into world coordinates for a tap: a node of 100
// by 40 gives its local point (50, 20), wherever its parents stand.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// The text of the stand-in's note on screen, empty when none shows.
std::string noteOn(const SceneRig& rig, const DesktopJavaSide& javaSide) {
    const engine::Node* note = rig.findByName("note", javaSide.overlay());
    const auto* text = note != nullptr ? dynamic_cast<const engine::Label*>(note->getChildByName("text")) : nullptr;
    // A note that is absent, hidden or without a text label gives the same empty string, so a test
    // cannot tell these apart.
    return text != nullptr && note->isVisible() ? text->getString() : "";
}

TEST_F(DesktopJavaSideTest, AdEventsArriveInTheJavaSidesOrderForEachKindAndMode) {
    struct Case {
        const char* kind;
        Mode mode;
        std::vector<std::string> expected;
    };
    // An interstitial plays even in Fail mode, while a video there loads and then fails when
    // shown. With None the one report is Failed. A video that has played ends with a second Ready,
    // because the next one is loaded without being asked for.
    const std::vector<Case> cases = {
        {"interstitial", Mode::Normal, {"interstitial Ready", "interstitial Started", "interstitial Closed"}},
        {"interstitial", Mode::Fail, {"interstitial Ready", "interstitial Started", "interstitial Closed"}},
        {"interstitial", Mode::None, {"interstitial Failed"}},
        {"video", Mode::Normal, {"video Ready", "video Started", "video Reward", "video Closed", "video Ready"}},
        {"video", Mode::Fail, {"video Ready", "video Failed"}},
        {"video", Mode::None, {"video Failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " mode " + std::to_string(static_cast<int>(c.mode)));
        // The fixture lives through all the cases, so the events of the case before have to go
        // first.
        events.clear();
        start(c.mode);
        CommonFunction& bridge = CommonFunction::getInstance();
        const bool video = std::string(c.kind) == "video";
        if (video) {
            bridge.createAdfurikunVideo("app");
            rig.step();
            EXPECT_EQ(bridge.isAdfurikunVideoReady(), c.mode != Mode::None);
            // Readiness is kept for each network: a video created for one does not make the other
            // ready.
            EXPECT_FALSE(bridge.isAdmobVideoReady());
            bridge.showAdfurikunVideo();
        } else {
            bridge.createImobile("1234567", false);
            rig.step();
            bridge.showImobile("1234567", false);
        }
        // Taken after the show call. At least one more report must come in the step that follows,
        // and in None mode that is the single Failed, so creating the ad has reported nothing.
        const size_t beforeTick = events.size();
        rig.step();
        // Tells the cases apart by their number of reports: those that play have 3 or 5, those
        // that fail have 1 or 2. A new case has to keep to this, or the placeholder checks expect
        // the wrong thing.
        const bool playing = c.expected.size() > 2;
        EXPECT_EQ(javaSide->ads().placeholder() != nullptr, playing);
        EXPECT_GT(events.size(), beforeTick) << "reports come on a later tick, not inside the call";
        // Stops 0.2 s before the end of the ad, and the next advance goes 0.2 s beyond it, so the
        // pair of checks frames the moment it closes.
        rig.advance(AdStandIn::SHOW_SECONDS - 0.2);
        EXPECT_EQ(javaSide->ads().placeholder() != nullptr, playing) << "still counting down";
        rig.advance(0.4);
        EXPECT_EQ(javaSide->ads().placeholder(), nullptr);
        EXPECT_EQ(events, c.expected);
        DesktopJavaSide::uninstall();
    }
}

TEST_F(DesktopJavaSideTest, AFullScreenAdSwallowsTouchesAndAnotherShowFails) {
    start();
    const int& clicks = addButtonUnderneath();
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.createAdmobInterstitial("unit", false);
    bridge.createAdmobVideo("video");
    rig.step();
    rig.tap({320, 512});
    // Proves that the tap reaches the button while no ad is up. Without this, the unchanged count
    // below could just mean a missed button.
    ASSERT_EQ(clicks, 1);

    bridge.showAdmobInterstitial("unit", false);
    // The video was loaded and reported Ready, but it does not count as ready while the
    // interstitial holds the screen.
    EXPECT_FALSE(bridge.isAdmobVideoReady()) << "one full-screen ad at a time";
    bridge.showAdmobVideo();
    rig.tap({320, 512});
    EXPECT_EQ(clicks, 1);
    rig.advance(AdStandIn::SHOW_SECONDS + 0.1);
    // The second show fails at once and is not kept for later: no video Started follows when the
    // interstitial closes.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial Ready", "video Ready", "interstitial Started",
                                                "video Failed", "interstitial Closed"}));
    rig.tap({320, 512});
    EXPECT_EQ(clicks, 2);
}

TEST_F(DesktopJavaSideTest, BannersShowAtTheirPlaceAndFollowTheRunningScene) {
    start();
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.createAdGenerationBanner(1, "12345", 320, 724, 300, 250, 640, 1024, 720, 1152, true);
    rig.step();
    engine::Node* banner = javaSide->ads().bannerNode("AdGeneration", 1);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(rig.isDrawn(banner));
    bridge.showAdGenerationBanner(1);
    rig.step();
    EXPECT_TRUE(rig.isDrawn(banner));
    // The banner is asked for around (320, 724) with a size of 300 by 250, and the node stands
    // half a size lower on each axis: 320 - 150 = 170 and 724 - 125 = 599.
    EXPECT_EQ(banner->getPosition(), engine::Vec2(170, 599));

    engine::Scene* next = engine::Scene::create();
    rig.director().replaceScene(next);
    // Gives the new scene time to take over. The overlay moves into it with its banners, so the
    // pointer taken above is still the banner being drawn.
    rig.step(2);
    EXPECT_EQ(javaSide->overlay()->getParent(), next);
    EXPECT_TRUE(rig.isDrawn(banner));
    bridge.hideAdGenerationBanner(1);
    rig.step();
    EXPECT_FALSE(rig.isDrawn(banner));
}

TEST_F(DesktopJavaSideTest, NotificationsAreScheduledReplacedCancelledAndListed) {
    start();
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.scheduleNotification("Come back!", "daily", 60, 0, false, 0);
    bridge.scheduleNotification("Lunch time", "lunch", 10, 0, true, 1440);
    // The second argument is the key. Scheduling "daily" again replaces the earlier entry, so two
    // entries remain and the new text is the one kept.
    bridge.scheduleNotification("Come back tonight!", "daily", 120, 0, false, 0);
    EXPECT_EQ(bridge.getScheduledNotifications(), "lunch,daily");
    ASSERT_EQ(javaSide->notifications().entries().size(), 2u);
    EXPECT_EQ(javaSide->notifications().entries()[1].message, "Come back tonight!");

    std::vector<std::string> logged;
    // The sink writes into a local vector, so it must be taken off again before the test ends.
    engine::Log::setSink(
        [&](engine::Log::Level, const std::string&, const std::string& line) { logged.push_back(line); });
    javaSide->listNotifications();
    engine::Log::setSink(nullptr);
    // One line comes before the two entries, so the first entry, lunch, is at index 1.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[1].find("lunch at "), std::string::npos);
    EXPECT_NE(logged[1].find("(every 1440 min): Lunch time"), std::string::npos);
    rig.step();
    EXPECT_NE(rig.findByName("notification_list"), nullptr);
    // The list on screen goes away by itself once its time is up; nothing in the test closes it.
    rig.advance(DesktopJavaSide::NOTIFICATION_LIST_SECONDS + 0.1);
    EXPECT_EQ(rig.findByName("notification_list"), nullptr);

    bridge.cancelNotification("lunch");
    EXPECT_FALSE(bridge.isNotificationScheduled("lunch"));
    EXPECT_TRUE(bridge.isNotificationScheduled("daily"));
    bridge.cancelAllNotifications();
    EXPECT_EQ(bridge.getScheduledNotifications(), "");
}

TEST_F(DesktopJavaSideTest, ShareWritesTheTextAndThePictureAndReportsTheResult) {
    start();
    // The length is given because these are picture bytes and not text: one byte for the escape
    // and 17 characters after it make 18. The same bytes must come out of the share folder.
    rig.writeFile("shot.png", std::string("\x89PNG picture bytes", 18));
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.setGameShareInfo("Kobaru", "I scored 1,234!", "https://example.com/app", "shot.png");
    bridge.showGameShareTwitter();
    const std::string folder = javaSide->lastShareFolder();
    ASSERT_FALSE(folder.empty());
    // The share goes into a folder of its own under "shares" in the writable path, with the
    // target's name in the folder's name.
    EXPECT_EQ(std::filesystem::path(folder).parent_path(),
              std::filesystem::path(engine::FileUtils::getInstance().getWritablePath() + "shares"));
    EXPECT_NE(folder.find("twitter"), std::string::npos);
    EXPECT_EQ(readFile(folder + "/shot.png"), std::string("\x89PNG picture bytes", 18));
    EXPECT_EQ(readFile(folder + "/share.txt"), "title: Kobaru\ntext: I scored 1,234!\nurl: https://example.com/app\n");
    EXPECT_NE(noteOn(rig, *javaSide).find("Shared to twitter"), std::string::npos) << "the tweet is told on screen";
    bridge.showGameShare();
    EXPECT_NE(javaSide->lastShareFolder(), folder) << "each share gets a folder of its own";

    // The picture does not exist, so the share as a whole fails: no folder is kept, the note says
    // so and the result is 0.
    bridge.setGameShareInfo("Kobaru", "text", "", "missing.png");
    bridge.showGameShareLine();
    EXPECT_TRUE(javaSide->lastShareFolder().empty());
    EXPECT_EQ(noteOn(rig, *javaSide), "The line share failed");
    rig.advance(DesktopJavaSide::NOTE_SECONDS + 0.1);
    EXPECT_EQ(noteOn(rig, *javaSide), "") << "the note goes by itself";
    // Read after the clock has moved, since the results come on later ticks. They keep the order
    // of the shares, and each share gives exactly one.
    EXPECT_EQ(events, (std::vector<std::string>{"common GameShareResult=1", "common GameShareResult=1",
                                                "common GameShareResult=0"}));
}

TEST_F(DesktopJavaSideTest, AHostsShareAndAlertTakeThePlaceOfTheFolderAndTheMessageBox) {
    std::vector<std::string> shared;
    std::function<void(bool)> shareDone;
    std::vector<std::string> alerts;
    start(Mode::Normal, [&](DesktopJavaSide::Options& options) {
        options.share = [&](const std::string& target, const ShareInfo& info, std::function<void(bool)> done) {
            shared = {target, info.title, info.text, info.url, info.imagePath};
            shareDone = std::move(done);
        };
        options.alert = [&](const std::string& title, const std::string& message, const std::string& negative,
                            const std::string& positive, const std::string& url) {
            alerts = {title, message, negative, positive, url};
        };
    });
    std::vector<std::string> boxes;
    // Catches a message box that opens although the host has taken over alerts. It refers to the
    // local vector, hence the reset further down.
    engine::MessageBox::install([&boxes](const std::string& title, const std::string&) { boxes.push_back(title); });
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.setGameShareInfo("Kobaru", "I scored 1,234!", "https://example.com/app", "shot.png");
    bridge.showGameShareFacebook();
    EXPECT_EQ(shared, (std::vector<std::string>{"facebook", "Kobaru", "I scored 1,234!", "https://example.com/app",
                                                "shot.png"}));
    // The picture named in the share was never written here, so its path is handed to the host as
    // it is.
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtils::getInstance().getWritablePath() + "shares"));
    rig.step();
    EXPECT_TRUE(events.empty()) << "the share is reported when the host says it is done, not before";
    ASSERT_TRUE(shareDone);
    shareDone(true);
    rig.step();
    EXPECT_EQ(events, (std::vector<std::string>{"common GameShareResult=1"}));

    bridge.showAlert("Velmora", "Follow us?", "Cancel", "OK", "https://example.com/follow");
    EXPECT_EQ(alerts,
              (std::vector<std::string>{"Velmora", "Follow us?", "Cancel", "OK", "https://example.com/follow"}));
    EXPECT_TRUE(boxes.empty());
    engine::MessageBox::reset();

    DesktopJavaSide::uninstall();
    shareDone(false);
    rig.step();
    EXPECT_EQ(events.size(), 1u) << "a share done after the stand-in went reports nothing";
}

TEST_F(DesktopJavaSideTest, MailAndPagesGoThroughTheUrlOpenerOrTheInAppWebView) {
    start();
    CommonFunction& bridge = CommonFunction::getInstance();
    bridge.setGameShareInfo("Kobaru Android v1.2.3", "OS: Linux & more", "", "");
    // The address, subject and body are percent-encoded: @ becomes %40, a space %20 and a colon
    // %3A. The & in the text has to become %26, or the mail program would take it for the start of
    // another field.
    bridge.showGameShareMail("support@example.com");
    bridge.openUrl("https://example.com/outside", false);
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  "mailto:support%40example.com?subject=Kobaru%20Android%20v1.2.3&body=OS%3A%20Linux%20%26%20more",
                  "https://example.com/outside"}));

    // Loading a page ahead does not show it; the view becomes visible only with showPreLoadedUrl.
    EXPECT_FALSE(bridge.isWebViewVisible());
    bridge.preLoadUrl("https://example.com/more-apps");
    ASSERT_TRUE(bridge.isUrlPreLoaded());
    bridge.showPreLoadedUrl();
    rig.step();
    EXPECT_TRUE(bridge.isWebViewVisible());
    ASSERT_NE(javaSide->webView(), nullptr);
    EXPECT_EQ(javaSide->webView()->getLoadedUrls(), std::vector<std::string>{"https://example.com/more-apps"});
    EXPECT_TRUE(rig.isDrawn(javaSide->webView()->getProtectedChildren().front()));
    bridge.hideWebView();
    EXPECT_FALSE(bridge.isWebViewVisible());
}

TEST_F(DesktopJavaSideTest, AnswersTheDeviceQuestionsAndShowsTheLoadingIndicator) {
    start();
    CommonFunction& bridge = CommonFunction::getInstance();
    EXPECT_EQ(bridge.getPackageName(), "com.example.game");
    EXPECT_EQ(bridge.getPackageVersion(), "1.2.3");
    // A search from position 0 backwards can match only at the very start, so this asks whether
    // the text begins with the prefix. What follows depends on the machine and is not checked.
    EXPECT_EQ(bridge.getOSVersion().rfind("Linux ", 0), 0u);
    EXPECT_EQ(bridge.getModelName().rfind("Desktop ", 0), 0u);
    EXPECT_FALSE(bridge.isChinaRelease());
    EXPECT_TRUE(bridge.checkNotificationsPermission());
    EXPECT_EQ(bridge.getJavaInstance(), nullptr);

    bridge.showLoadingIndicator("Loading");
    // The indicator's node is looked up after a step, both when it is shown and when it is hidden.
    rig.step();
    EXPECT_TRUE(javaSide->isLoadingIndicatorShown());
    EXPECT_NE(rig.findByName("loading_indicator"), nullptr);
    bridge.hideLoadingIndicator();
    rig.step();
    EXPECT_EQ(rig.findByName("loading_indicator"), nullptr);
}

} // namespace

TEST_F(DesktopJavaSideTest, TheBackKeysDialogQuitsOrStaysAndSwallowsTouchesWhileUp) {
    start();
    const int& clicks = addButtonUnderneath();
    CommonFunction& bridge = CommonFunction::getInstance();
    // Searches again on every call, so no test line holds on to a dialog that has closed. A dialog
    // that is hidden counts as closed.
    const auto dialog = [this] {
        engine::Node* open = rig.findByName(QuitDialog::NAME, javaSide->overlay());
        return open != nullptr && open->isVisible() ? open : nullptr;
    };

    bridge.showAIDDialog(); // what the game's back key asks for
    rig.step();
    // Stops the test here if no dialog came up, since the buttons below are looked up inside it.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NE(rig.findByName("ad_strip", dialog()), nullptr);
    rig.tap({320, 512});
    EXPECT_EQ(clicks, 0) << "the game under the dialog is not touched";
    rig.tap(centreOf(rig.findByName("stay", dialog())));
    rig.step();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(quits, 0);
    rig.tap({320, 512});
    EXPECT_EQ(clicks, 1);

    bridge.showAIDDialog();
    // The same call opens and closes, even twice within one tick, and closing it this way does not
    // quit.
    bridge.showAIDDialog(); // the back key again dismisses it
    rig.step();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(quits, 0);

    bridge.showAIDDialog();
    rig.step();
    rig.tap(centreOf(rig.findByName("quit", dialog())));
    // Checked right after the tap, without a step in between: quit is called from the tap itself.
    EXPECT_EQ(quits, 1) << "quit ends the player";
    rig.step();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DesktopJavaSideTest, TheLeaderboardShowsTheLonePlayersBestAsANote) {
    start();
    // The clock is a fixed value, so the services do not depend on the time of the run, and the
    // scores go to the rig's temporary folder.
    DesktopGameServices services(rig.tempDir(), [] { return std::time_t{1'800'000'000}; });
    services.init(nullptr);
    services.showLeaderboard("board");
    EXPECT_NE(noteOn(rig, *javaSide).find("no score yet"), std::string::npos);
    services.submitScore("board", 300);
    services.submitScore("board", 500);
    // Lower than the 500 before it. The leaderboard has to keep the best score and not the latest
    // one.
    services.submitScore("board", 200);
    services.showLeaderboard("board");
    EXPECT_NE(noteOn(rig, *javaSide).find("1. local-player  500"), std::string::npos) << noteOn(rig, *javaSide);
}

TEST(SharePictures, EveryLanguagesSharePictureIsInTheArtPack) {
    SceneRig rig;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoots({KOBARU_ART_PACK_DIR});
    for (const char* language : {"en", "ja", "zh", "sh"}) {
        const std::string texts = readFile(std::string(KOBARU_SOURCE_DIR "/assets/localized_") + language + ".json");
        rapidjson::Document document;
        document.Parse(texts.c_str(), texts.size());
        // A missing or broken file parses to something that is no object, and the check stops
        // there before asking for the member. It also ends the loop, while a picture that is not
        // found lets the other languages be checked too.
        ASSERT_TRUE(document.IsObject() && document.HasMember("IMAGE_SHARE")) << language;
        const std::string picture = document["IMAGE_SHARE"].GetString();
        EXPECT_FALSE(files.fullPathForFilename(picture).empty()) << language << ": " << picture;
    }
}
