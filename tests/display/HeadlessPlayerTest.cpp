#include "DisplayHost.h"

#include "desktop/GalleryScene.h"
#include "desktop/Launch.h"
#include "desktop/PlayerLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ScrollView.h"
#include "engine/desktop/InputScript.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The gallery of the repository's art manifest, run for a number of game seconds.
PlayerOptions galleryRun(double after) {
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    options.after = after;
    return options;
}

} // namespace

// The player as ./scripts/play runs it without a display: a script drags the gallery, takes a
// screenshot on the way, and the player ends with its own screenshot after --after seconds.
TEST(HeadlessPlayerTest, AScriptDrivesTheGalleryAndBothScreenshotsAreWritten) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options = galleryRun(0.6);
    options.screenshot = "end.png";
    std::string error;
    ASSERT_TRUE(launchGallery(options, display.host(), error)) << error;
    engine::RefPtr<GalleryScene> gallery(
        dynamic_cast<GalleryScene*>(engine::Director::getInstance().getRunningScene()));
    ASSERT_NE(gallery.get(), nullptr);
    const float top = gallery->scrollView()->getInnerContainerPosition().y;

    engine::InputScript script;
    ASSERT_TRUE(script.parse("0.1 drag 320 200 320 600 0.2\n0.4 screenshot during.png\n", error)) << error;
    EXPECT_EQ(runPlayer(display.host(), options, &script), 0);

    // The content follows the finger once it has passed the drag threshold.
    EXPECT_NEAR(gallery->scrollView()->getInnerContainerPosition().y - top, 400 - engine::ScrollView::DRAG_THRESHOLD, 1)
        << "dragged up by 400";
    gallery->scrollBy(-1000);
    EXPECT_EQ(gallery->scrollView()->getInnerContainerPosition().y, top) << "no farther than the top";
    EXPECT_GT(std::filesystem::file_size(display.tempDir() + "during.png"), 1000u);
    EXPECT_GT(std::filesystem::file_size(display.tempDir() + "end.png"), 1000u);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr) << "the player ended its scene";
}

// Without a sound card, probing one prints a screenful of ALSA errors; headless runs skip the probe.
TEST(HeadlessPlayerTest, HeadlessSoundGoesToTheDummyDriverUnlessTheUserNamesOne) {
    const char* set = std::getenv("SDL_AUDIODRIVER");
    // Copied before unsetenv, after which the pointer from getenv may no longer be read; later it
    // is only compared with null.
    const std::string saved = set != nullptr ? set : "";
    unsetenv("SDL_AUDIODRIVER");
    std::vector<std::string> warnings;
    engine::Log::setSink([&warnings](engine::Log::Level level, const std::string&, const std::string& line) {
        if (level >= engine::Log::Level::Warn) {
            warnings.push_back(line);
        }
    });
    engine::DesktopHost::Options options;
    options.headless = true;
    options.softwareRenderer = true;
    std::string error;
    std::unique_ptr<engine::DesktopHost> host = engine::DesktopHost::create(options, error);
    ASSERT_NE(host, nullptr) << error;
    // Null when no audio driver is initialised; it then becomes an empty text, which fails the
    // comparison.
    const char* driver = SDL_GetCurrentAudioDriver();
    EXPECT_STREQ(driver != nullptr ? driver : "", "dummy");
    // The message is evaluated only on failure, so front is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // The host goes first, while the sink can still take what it logs. The sink refers to the
    // local list and must be removed before the test returns.
    host.reset();
    engine::Log::setSink({});
    if (set != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
}

TEST(HeadlessPlayerTest, APictureThatIsNotWrittenFailsTheRun) {
    struct Case {
        const char* what;
        const char* screenshot;
        const char* script;
        bool writableIsAFile;
    };
    const Case cases[] = {
        {"--screenshot into a missing folder", "no/such/folder/end.png", "", false},
        {"a script step into a missing folder", "", "0.1 screenshot no/such/folder/step.png\n", false},
        {"a writable directory that is a file", "end.png", "", true},
        {"the player quits before --after", "end.png", "0.1 quit\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayHost display({64, 64});
        ASSERT_TRUE(display.ok());
        if (c.writableIsAFile) {
            const std::string file = display.tempDir() + "plain-file";
            std::ofstream(file) << "not a folder";
            engine::FileUtils::getInstance().setWritablePath(file);
        }
        PlayerOptions options = galleryRun(0.3);
        options.screenshot = c.screenshot;
        std::string error;
        ASSERT_TRUE(launchGallery(options, display.host(), error)) << error;
        engine::InputScript script;
        ASSERT_TRUE(script.parse(c.script, error)) << error;
        EXPECT_EQ(runPlayer(display.host(), options, &script), 1);
    }
}

// The gallery is the player's last screen: its back key ends the player, as a phone's would leave the app.
TEST(HeadlessPlayerTest, TheBackKeyEndsThePlayerOnTheGallery) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    PlayerOptions options = galleryRun(1.0);
    std::string error;
    ASSERT_TRUE(launchGallery(options, display.host(), error)) << error;
    engine::InputScript script;
    ASSERT_TRUE(script.parse("0.1 key back\n0.5 screenshot late.png\n", error)) << error;
    EXPECT_EQ(runPlayer(display.host(), options, &script), 0);
    EXPECT_FALSE(std::filesystem::exists(display.tempDir() + "late.png")) << "the player ended at the back key";
}

// The example the README shows runs as it says: its screenshot is written and its back key ends the player.
TEST(HeadlessPlayerTest, TheShippedExampleScriptRuns) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    std::ifstream file(KOBARU_SOURCE_DIR "/desktop/examples/drive.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    PlayerOptions options = galleryRun(3);
    ASSERT_TRUE(launchGallery(options, display.host(), error)) << error;
    EXPECT_EQ(runPlayer(display.host(), options, &script), 0);
    EXPECT_TRUE(std::filesystem::exists(display.tempDir() + "shot.png"));
    EXPECT_TRUE(script.finished());
}

// Headless, --after counts game time at any speed: at speed 4 the screenshot comes a game second in,
// after a quarter of the drawn frames.
TEST(HeadlessPlayerTest, AtASpeedTheScreenshotComesAfterItsGameTime) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    PlayerOptions options = galleryRun(1.0);
    options.speed = 4;
    options.screenshot = "fast.png";
    std::string error;
    ASSERT_TRUE(launchGallery(options, display.host(), error)) << error;
    EXPECT_EQ(runPlayer(display.host(), options, nullptr), 0);
    const engine::Director& director = engine::Director::getInstance();
    EXPECT_GE(director.getTotalTime(), 1.0);
    EXPECT_LE(director.getTotalTime(), 1.0 + 2 * 4.0 / 60) << "at most the frame after the one that drew it";
    EXPECT_TRUE(std::filesystem::exists(display.tempDir() + "fast.png"));
}
