/*
 * Checks the cross promotion dialog from its inputs to its side effects: which links may be opened
 * and which images fetched, how the app list is read and rotated, and how the dialog loads its
 * image, appears, takes taps and closes. The dialog tests construct an AdsCrossPromotion, which
 * starts its download at once and has a layer only when a usable image has arrived. They therefore
 * settle the network first, advance the rig's clock while the dialog opens or closes, and then
 * compare the opened links and the order of the hook calls.
 */
#include "engine/core/Button.h"
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureLoader.h"
#include "engine/core/UrlOpener.h"
#include "platform/AdsCrossPromotion.h"
#include "platform/HouseAdAppList.h"
#include "platform/LinkPolicy.h"
#include "support/LoopbackServer.h"
#include "support/MainThreadWait.h"
#include "support/NetworkRig.h"
#include "support/PngHeader.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::RecordingHttpClient;

// Opening is wider than fetching: a market link may be opened but never serves as an image
// address. The scheme is matched regardless of case, while an empty host, a leading or inner blank
// and a bare "market:" are refused for both uses.
TEST(LinkPolicy, OpensOnlyWebAndStoreLinksAndFetchesOnlyWebImages) {
    struct Case {
        const char* url;
        bool opens;
        bool fetches;
    };
    for (const Case& c : {Case{"https://www.example.com/apps/friend", true, true},
                          Case{"HTTP://www.example.com/", true, true}, Case{"market://details?id=x", true, false},
                          Case{"javascript:alert(1)", false, false}, Case{"file:///sdcard/x", false, false},
                          Case{"intent://x#Intent;end", false, false}, Case{"content://media/1", false, false},
                          Case{"apps/friend", false, false}, Case{"", false, false}, Case{"https://", false, false},
                          Case{"https:///path", false, false}, Case{"https://exa mple.com/", false, false},
                          Case{" https://www.example.com/", false, false}, Case{"market:", false, false}}) {
        EXPECT_EQ(LinkPolicy::isOpenableLink(c.url), c.opens) << c.url;
        EXPECT_EQ(LinkPolicy::isFetchableImage(c.url), c.fetches) << c.url;
    }
}

TEST(CrossPromotionAppList, ReadsTheThreeAppsInOrderAndRotatesWithTheLaunchCount) {
    const auto three = HouseAdAppList::parse(R"({"App1":{"img":"a","URL":"1"},"App2":{"img":"b","URL":"2"},
                                                 "App3":{"img":"c","URL":"3"},"App4":{"img":"d","URL":"4"}})");
    ASSERT_EQ(three.size(), 3u);
    // The launch count starts at 1 and wraps around the list: with three apps, 1 gives index 0, 3
    // gives index 2, and 4 gives index 0 again. App4 never takes part, because reading stops at
    // three.
    EXPECT_EQ(three[HouseAdAppList::pick(1, three.size())].link, "1");
    EXPECT_EQ(three[HouseAdAppList::pick(3, three.size())].link, "3");
    EXPECT_EQ(three[HouseAdAppList::pick(4, three.size())].link, "1");

    // App2 is an array and drops out, so App3 moves up to index 1. App3 stays in the list although
    // its image is a number and its link is absent; both become empty texts, which callers have to
    // expect.
    const auto two = HouseAdAppList::parse(R"({"App1":{"img":"a","URL":"1"},"App2":[],"App3":{"img":7}})");
    ASSERT_EQ(two.size(), 2u) << "an entry that is no object is skipped";
    EXPECT_EQ(two[1].image, "") << "the third member, its image not a text";
    EXPECT_EQ(two[1].link, "");

    // Broken JSON, a wrong top level type and an empty object all give an empty list instead of an
    // error. Member names are case sensitive, so "app1" is not found.
    for (const char* body : {"", "[]", "{}", "<html>", R"({"app1":{}})"}) {
        EXPECT_TRUE(HouseAdAppList::parse(body).empty()) << body;
    }
}

// The dialog's world: the shipped texts, the backdrop frame and the two button images, a scene with
// a full-screen button below to show whether touches get through, the URL opener recorded, and the
// banner hooks counted.
class CrossPromotionTest : public ::testing::Test {
protected:
    CrossPromotionTest() {
        rig.writePng("artworks/Ads/none.png", 1, 1);
        rig.writePng("artworks/Ads/btn_ad_cross_promotion_close.png", 70, 70);
        // The size given here decides where taps must land. Centred in a scene of 640 by 1024, a
        // backdrop of 560 by 720 has its lower left corner at ((640 - 560) / 2, (1024 - 720) / 2)
        // = (40, 152), the offsets used for the close button below.
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(engine::Texture2D::create("backdrop", 560, 720)),
            "bg_ad_cross_promotion.png");
        engine::Scene* scene = rig.runScene();
        engine::Button* below = engine::Button::create("Ads/none.png");
        // The image is a single pixel, so this scale stretches the button to 640 by 1024; centred
        // at (320, 512) it covers the whole scene.
        below->setScale(640, 1024);
        below->setPosition(320, 512);
        below->addClickEventListener([this](engine::Ref*) { ++tapsBelow; });
        scene->addChild(below);
        // Recording and answering true lets the dialog believe the link was opened, without
        // leaving the test.
        engine::UrlOpener::install([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        rig.step();
    }

    // The hooks are matched by position: hide the banners, show them again, and announce that the
    // game may pause. All three write to one log, so a test can check their order as well as their
    // number. They capture the fixture, so a dialog must not outlive it.
    AdsCrossPromotion::Hooks hooks() {
        return {[this] { log.push_back("hideBanners"); }, [this] { log.push_back("showBanners"); },
                [this] {
                    log.push_back("mayPause");
                }};
    }

    SceneRig rig;
    std::vector<std::string> opened;
    std::vector<std::string> log;
    int tapsBelow = 0;
};

constexpr engine::Vec2 kOnTheImage{320, 460};
// Lies left of the backdrop's edge at x = 40 and below its lower edge at y = 152, so neither the
// image nor the close button can take this tap.
constexpr engine::Vec2 kOutside{20, 20};
// The close button sits at the backdrop's upper right: (560 - 70, 720 + 5) from its lower left corner.
constexpr engine::Vec2 kOnClose{40 + 490, 152 + 725};

TEST_F(CrossPromotionTest, FromTheListToTheOpenedLinkOverTheRunningScene) {
    NetworkRig network;
    std::vector<HouseAdAppList::App> entries;
    engine::HttpRequest listRequest;
    listRequest.url =
        ServiceAddresses::get().houseAdBase + "ad/top/banner.php?os=android&pn=com.velmora.kobaru&cat=3&l=en";
    listRequest.tag = "CrossPromotionAdJson";
    engine::HttpClient::getInstance().send(listRequest, [&](const engine::HttpResponse& response) {
        // Inside a lambda this ASSERT leaves only the lambda, not the test. The check for an empty
        // list after settling is what stops the test when the request failed.
        ASSERT_TRUE(response.succeeded);
        entries = HouseAdAppList::parse(response.body);
    });
    ASSERT_TRUE(network.settle());
    ASSERT_FALSE(entries.empty());
    // Launch count 2 selects the second entry, the garden app whose image path and link are
    // expected below. The pointer refers into entries, so the list must not change from here on.
    const HouseAdAppList::App* entry = &entries[HouseAdAppList::pick(2, entries.size())];

    AdsCrossPromotion promotion(entry->image, entry->link, hooks());
    ASSERT_TRUE(network.settle());
    const auto received = network.server().received();
    // One request for the list and one for the image; more would mean that the dialog loads
    // something twice.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].path, "/ad/image/promo_garden.png");
    ASSERT_NE(promotion.getLayer(), nullptr);
    EXPECT_EQ(promotion.getLayer()->getParent(), rig.scene());
    EXPECT_EQ(promotion.getLayer()->getLocalZOrder(), AdsCrossPromotion::LAYER_Z_ORDER);
    rig.advance(0.5);
    EXPECT_TRUE(promotion.isShown());
    EXPECT_EQ(log, (std::vector<std::string>{"hideBanners"}));
    ASSERT_NE(rig.findByPath("backdrop/image/tap", promotion.getLayer()), nullptr);

    rig.tap(kOutside);
    EXPECT_TRUE(promotion.isShown()) << "the blocker swallows the tap";
    EXPECT_EQ(tapsBelow, 0);

    rig.tap(kOnTheImage);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.com/apps/garden"}));
    // The dialog counts as closed as soon as it is tapped, but its layer stays in the scene until
    // the closing time has passed. The banners come back after the link was opened, hence
    // "mayPause" before "showBanners".
    EXPECT_FALSE(promotion.isShown());
    rig.advance(0.5);
    EXPECT_EQ(promotion.getLayer()->getParent(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"hideBanners", "mayPause", "showBanners"}));
    EXPECT_EQ(tapsBelow, 0);
}

TEST_F(CrossPromotionTest, ASecondCloseTapWhileClosingDoesNothing) {
    auto http = std::make_unique<RecordingHttpClient>();
    // Taken before the move, because install takes over the ownership; the reference stays valid
    // as long as this client is installed.
    RecordingHttpClient& recorder = *http;
    engine::HttpClient::install(std::move(http));
    AdsCrossPromotion promotion("https://ads.example.com/ad/image/a.png", "https://www.example.com/a", hooks());
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit length 21 is needed because the literal contains zero bytes, at which a plain C
    // string would end. Only a header is built, since the headless loader reads no further than
    // the size.
    png += std::string("\0\0\0\rIHDR\0\0\1\xa4\0\0\1\xe0\x08\x06\0\0\0", 21) + std::string(4, '\0');
    ASSERT_TRUE(recorder.replyTo(AdsCrossPromotion::IMAGE_REQUEST_TAG, RecordingHttpClient::ok(png)));
    rig.step();
    ASSERT_NE(promotion.getLayer(), nullptr);
    rig.advance(0.5);
    rig.tap(kOnClose);
    ASSERT_FALSE(promotion.isShown());
    // Short enough that the layer is still in the scene and closing when the second tap arrives.
    // Were that tap handled again, "showBanners" would appear twice in the log.
    rig.advance(0.1);
    rig.tap(kOnClose);
    rig.advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"hideBanners", "showBanners"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(tapsBelow, 0) << "the closing dialog still swallows touches";
}

TEST_F(CrossPromotionTest, ALinkThatIsNoWebOrStoreAddressOnlyClosesTheDialog) {
    // The image is valid in each round, so the dialog does appear; only its link is refused. A tap
    // must then close it as usual while nothing is opened.
    for (const char* link : {"javascript:alert(1)", "file:///sdcard/x", "intent://x#Intent;end", "apps/friend"}) {
        NetworkRig network;
        AdsCrossPromotion promotion(network.server().address() + "/ad/image/promo_friend.png", link, hooks());
        ASSERT_TRUE(network.settle());
        ASSERT_NE(promotion.getLayer(), nullptr) << link;
        rig.advance(0.5);
        rig.tap(kOnTheImage);
        rig.advance(0.5);
        EXPECT_FALSE(promotion.isShown()) << link;
        EXPECT_EQ(promotion.getLayer()->getParent(), nullptr) << link;
        // The log belongs to the fixture and would otherwise grow from round to round.
        log.clear();
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(CrossPromotionTest, NoDialogWithoutAWebImageABackdropOrAnImageThatArrived) {
    {
        auto http = std::make_unique<RecordingHttpClient>();
        RecordingHttpClient& recorder = *http;
        engine::HttpClient::install(std::move(http));
        AdsCrossPromotion promotion("file:///sdcard/x.png", "https://www.example.com/a", hooks());
        // Looks at the requests rather than the layer: the address has to be refused before
        // anything is sent.
        EXPECT_TRUE(recorder.sent().empty()) << "only http and https images are fetched";
    }
    for (const NetworkFailure failure : allNetworkFailures()) {
        NetworkRig network;
        RefusingPort refusing;
        arrange(network, failure, refusing.port());
        AdsCrossPromotion promotion(ServiceAddresses::get().houseAdBase + "ad/image/promo_friend.png",
                                    "https://www.example.com/a", hooks());
        // Without this check a missing layer would prove little, as the request might simply still
        // be under way.
        ASSERT_TRUE(network.settle()) << describe(failure);
        EXPECT_EQ(promotion.getLayer(), nullptr) << describe(failure);
    }
    {
        NetworkRig network;
        network.server().setFault(DevServer::Fault::Garbage);
        AdsCrossPromotion promotion(ServiceAddresses::get().houseAdBase + "ad/image/promo_friend.png",
                                    "https://www.example.com/a", hooks());
        ASSERT_TRUE(network.settle());
        EXPECT_EQ(promotion.getLayer(), nullptr) << "a body that is no image";
    }
    // The hooks belong to a dialog that is really shown. If a failed download hid the banners,
    // nothing would bring them back, as there is no dialog to close.
    EXPECT_TRUE(log.empty());
}

// The headless loader's header reading, counted, with a decoder for worker threads that notes where it ran.
class CountingLoader : public engine::HeadlessTextureLoader {
public:
    // Static, because the decoder handed out below captures nothing and so does not depend on the
    // life of the loader. Atomic, because worker threads write while the test reads.
    static inline std::atomic<int> decodes{0};
    static inline std::atomic<bool> decodedOnTheMainThread{false};
    static inline std::thread::id mainThread;

    bool decode(const std::vector<uint8_t>& bytes, engine::Image& image) override {
        ++decodes;
        // Any use of this direct path counts as decoding on the main thread, whichever thread it
        // came from; the dialog is expected to go through bytesDecoder instead.
        decodedOnTheMainThread = true;
        return HeadlessTextureLoader::decode(bytes, image);
    }
    BytesDecoder bytesDecoder() const override {
        return [](const std::vector<uint8_t>& bytes, engine::Image& image) {
            ++decodes;
            // Keeps an earlier true, so that a later decode on a worker thread cannot hide one
            // that ran on the main thread.
            decodedOnTheMainThread = decodedOnTheMainThread || std::this_thread::get_id() == mainThread;
            return engine::readPngSize(bytes.data(), bytes.size(), image.width, image.height);
        };
    }
};

TEST_F(CrossPromotionTest, AnImageTooLargeByItsHeaderIsAFailedDownloadAndOthersDecodeOffTheMainThread) {
    struct Case {
        uint32_t width;
        uint32_t height;
        bool shown;
    };
    // The rows pin down two limits. A side may have at most 2048 pixels, so 2049 x 16 and 16 x
    // 2049 fail. The area may be at most 2048 * 1536 = 3145728 pixels, so 2048 x 1537 fails with
    // 3147776 although both sides are allowed.
    for (const Case& c : {Case{8192, 8192, false}, Case{16384, 16384, false}, Case{32768, 1, false},
                          Case{2049, 16, false}, Case{16, 2049, false}, Case{2048, 1537, false}, Case{2048, 1536, true},
                          Case{1536, 2048, true}, Case{1, 1, true}}) {
        engine::TextureLoader::install(std::make_unique<CountingLoader>());
        // The counters are static and outlive the loader, so each round has to reset them before
        // its download starts.
        CountingLoader::decodes = 0;
        CountingLoader::decodedOnTheMainThread = false;
        CountingLoader::mainThread = std::this_thread::get_id();
        // The server outlives the client, so that no open connection holds its stop.
        LoopbackServer hostile;
        NetworkRig network;
        hostile.serve("/promo.png", {200, pngHeader(c.width, c.height), "image/png", {}});
        auto promotion =
            std::make_unique<AdsCrossPromotion>(hostile.url("/promo.png"), "https://www.example.com/a", hooks());
        ASSERT_TRUE(network.settle());
        // A settled network means only that the bytes have arrived. Decoding continues on a worker
        // and its result comes back through the main thread, which has to be run until then.
        ASSERT_TRUE(runMainThreadUntil([&] { return !promotion->isDecoding(); }));
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(promotion->getLayer() != nullptr, c.shown) << size;
        EXPECT_EQ(CountingLoader::decodes, c.shown ? 1 : 0) << size << ": refused by the header, never decoded";
        EXPECT_FALSE(CountingLoader::decodedOnTheMainThread) << size;
        promotion.reset();
        rig.step();
    }
    EXPECT_EQ(tapsBelow, 0);
}

TEST(CrossPromotionBackdrop, ALocalizedFileWithoutTheBackdropKeyMakesNoDialog) {
    SceneRig rig;
    // Writes a text file that is valid but lacks the backdrop entry, so the lookup fails for the
    // missing key and not for broken JSON.
    rig.writeFile("localized_en.json", R"({"TEXT_LANGUAGES": ["English"]})");
    rig.writePng("artworks/Ads/none.png", 1, 1);
    // The frame the shipped texts name is there; only the key is missing.
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(engine::Texture2D::create("backdrop", 560, 720)),
        "bg_ad_cross_promotion.png");
    rig.runScene();
    // One counter serves all three hooks, since none of them may be called.
    int hooksCalled = 0;
    NetworkRig network;
    AdsCrossPromotion promotion(network.server().address() + "/ad/image/promo_friend.png", "https://www.example.com/a",
                                {[&] { ++hooksCalled; }, [&] { ++hooksCalled; },
                                 [&] {
                                     ++hooksCalled;
                                 }});
    ASSERT_TRUE(network.settle());
    rig.advance(0.5);
    EXPECT_EQ(promotion.getLayer(), nullptr);
    EXPECT_EQ(hooksCalled, 0) << "the banners are left alone";
    EXPECT_EQ(rig.scene()->getChildrenCount(), 0u);
}

} // namespace
