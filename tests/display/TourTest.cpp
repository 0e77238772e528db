#include "DisplayHost.h"

#include "desktop/Tour.h"

#include <filesystem>

namespace {

// The tour in one language on the player's own start: every screen it reaches and the contact sheet.
TEST(Tour, EnglishWritesEveryScreenAndTheContactSheet) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    options.tour = display.tempDir() + "tour";
    options.tourLanguage = "en";
    ASSERT_EQ(runTour(options, display.host()), 0);
    for (const char* screen :
         {"splash", "title", "menu", "language", "achievement", "game-select", "shop", "loading", "tutorial", "game",
          "finish-dialog", "topping", "topping-dialog", "result", "contact-sheet"}) {
        EXPECT_TRUE(std::filesystem::exists(options.tour + "/" + screen + "-en.png")) << screen;
    }
}

} // namespace
