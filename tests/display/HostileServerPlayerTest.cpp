/*
 * Launches the whole player against loopback servers that give malformed or oversized replies, and
 * checks that it still reaches the title with its stored device number. Each test registers its
 * replies first, then the fixture writes a save, launches and runs frames until the report is over
 * and the title is up. Replies need real time while the game needs frames, so waiting does both in
 * turn.
 */
#include "DisplayHost.h"

#include "desktop/Launch.h"
#include "platform/AdsCrossPromotion.h"
#include "platform/AdsManager.h"
#include "platform/PLOVA.h"
#include "scenes/TitleScene.h"
#include "storage/StorageIdentity.h"
#include "support/LoopbackServer.h"
#include "support/PngHeader.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/UserDefault.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kReportPath = "/plova/post/post_android.php";
constexpr const char* kAppListPath = "/ad/top/banner.php";

// The player's start against a hostile server of the test's own, from a save that knows its device
// number (7) and has launched before (so the cross promotion is asked for).
class HostileServerPlayer : public ::testing::Test {
protected:
    void startAgainst(DisplayHost& display, LoopbackServer& hostile) {
        StorageIdentity::install();
        engine::FileUtils::getInstance().setWritablePath(display.tempDir());
        const std::string settings = engine::UserDefault::getInstance().getFilePath();
        std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the save is complete
        // on disk before the launch.
        std::ofstream(settings, std::ios::binary)
            << engine::SettingsFormat::serialize({{"device_id", "7"}, {AdsManager::LAUNCH_COUNT_KEY, "1"}});
        PlayerOptions options;
        options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
        options.writablePath = display.tempDir();
        options.server = hostile.url("");
        std::string error;
        ASSERT_TRUE(launch(options, display.host(), error)) << error;
        // The report's reply is in before the splash ends, as on a phone with a quick network.
        ASSERT_TRUE(framesUntil([] { return !PLOVA::getInstance()->isInProgress(); }));
        engine::Director::getInstance().advance(3.5);
        ASSERT_NE(dynamic_cast<TitleScene*>(engine::Director::getInstance().getRunningScene()), nullptr);
    }

    // Frames of the game until done(), with real time for the replies to arrive.
    static bool framesUntil(const std::function<bool()>& done) {
        // The limit is real time, not game time: each turn advances a sixtieth of a game second
        // but sleeps only 2 ms. The condition is tested first, so one that already holds costs no
        // frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine::Director::getInstance().advance(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A missing number reads as 0, which tells a lost one from the 7 in the save.
    static int deviceId() { return engine::UserDefault::getInstance().getIntegerForKey(PLOVA::DEVICE_ID_KEY, 0); }
};

TEST_F(HostileServerPlayer, AMillionBracketsFromEveryServiceStillReachTheTitleAndKeepTheDeviceNumber) {
    // The servers outlive the player's client, so that no open connection holds their stop.
    LoopbackServer hostile;
    DisplayHost display;
    // Each bracket opens another nested JSON array, so a parser that recursed without a limit
    // would go a million levels deep.
    const std::string brackets(1000000, '[');
    for (const char* path : {kReportPath, "/date", kAppListPath}) {
        hostile.serve(path, {200, brackets, "application/json", {}});
    }
    startAgainst(display, hostile);
    EXPECT_EQ(deviceId(), 7);
    // The report is no longer in progress, yet it does not count as done.
    EXPECT_FALSE(PLOVA::getInstance()->isDone());
    EXPECT_GE(hostile.requestCount(), 2u) << "the report and the date were asked";
}

TEST_F(HostileServerPlayer, ANegativeNumberARedirectAwayAndAHugeImageChangeNothingAndShowNoDialog) {
    LoopbackServer hostile;
    LoopbackServer elsewhere;
    DisplayHost display;
    hostile.serve(kReportPath, {200, R"({"USERID":-5,"DIALOGAD":1})", "application/json", {}});
    // The other server has no reply registered; only its request count matters.
    hostile.serve("/date", {307, "", "text/plain", {{"Location", elsewhere.url("/date")}}});
    const std::string image = hostile.url("/promo.png");
    // Both entries name the same image, so whichever is picked, the request is for /promo.png.
    hostile.serve(kAppListPath,
                  {200,
                   R"({"App1":{"img":")" + image + R"(","URL":"https://www.example.com/a"},"App2":{"img":")" + image +
                       R"(","URL":"https://www.example.com/b"}})",
                   "application/json",
                   {}});
    // At four bytes a pixel, a picture of this size would take 1 GiB once decoded.
    hostile.serve("/promo.png", {200, pngHeader(16384, 16384), "image/png", {}});
    startAgainst(display, hostile);
    EXPECT_EQ(deviceId(), 7) << "a number of 0 or below means none";
    ASSERT_TRUE(framesUntil([&] {
        for (const auto& request : hostile.received()) {
            if (request.path == "/promo.png") {
                return true;
            }
        }
        return false;
    })) << "the promotion image was asked for";
    // The wait above ends when the server has the request; this further second lets the player
    // deal with the reply.
    engine::Director::getInstance().advance(1);
    AdsCrossPromotion* promotion = AdsManager::getInstance().getCrossPromotion();
    ASSERT_NE(promotion, nullptr);
    // With decoding ruled out, the missing layer below is the outcome and not a dialog still to
    // come.
    EXPECT_FALSE(promotion->isDecoding());
    EXPECT_EQ(promotion->getLayer(), nullptr) << "16384 x 16384 is a failed download: no dialog";
    EXPECT_EQ(elsewhere.requestCount(), 0u) << "no request follows a redirect to another port";
}

} // namespace
