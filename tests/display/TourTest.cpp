#include "DisplayHost.h"

#include "desktop/Tour.h"

#include <filesystem>
#include <string>

namespace {

// Works in a folder for as long as it lives.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The tour in one language on the player's own start: every screen it reaches and the contact sheet.
TEST(Tour, EnglishWritesEveryScreenAndTheContactSheet) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    // A folder relative to the working one, as on the command line: the pictures must not land under
    // the writable folder.
    const InFolder inTemp(display.tempDir());
    options.tour = "tour";
    options.tourLanguage = "en";
    ASSERT_EQ(runTour(options, display.host()), 0);
    for (const char* screen :
         {"splash", "title", "menu", "language", "achievement", "game-select", "shop", "loading", "tutorial", "game",
          "finish-dialog", "topping", "topping-dialog", "result", "contact-sheet"}) {
        EXPECT_TRUE(std::filesystem::exists(options.tour + "/" + screen + "-en.png")) << screen;
    }
}

} // namespace
