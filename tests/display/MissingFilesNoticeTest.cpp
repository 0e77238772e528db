/*
 * Checks the warning line about missing files, first as text and then as drawn. A table feeds
 * missingFilesNotice lists of names with length limits and compares the exact wording. The second
 * test launches the player on an empty pack, lets it save a screenshot, and then inspects both the
 * renderer's notice text and one pixel of the saved picture.
 */
#include "DisplayHost.h"

#include "desktop/Launch.h"
#include "desktop/MissingFilesNotice.h"
#include "desktop/PlayerLoop.h"

#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(MissingFilesNotice, SaysHowManyAndAsManyNamesAsFit) {
    struct Case {
        std::vector<std::string> files;
        size_t maxLength;
        std::string line;
    };
    // With a limit of 36, "3 files missing: a.png, +2 more" takes 31 characters, while naming
    // b.plist too and ending in "+1 more" would take 40.
    const Case cases[] = {
        {{}, 110, ""},
        {{"a.png"}, 110, "1 file missing: a.png"},
        {{"a.png", "b.plist", "c.mp3"}, 110, "3 files missing: a.png, b.plist, c.mp3"},
        {{"a.png", "b.plist", "c.mp3"}, 36, "3 files missing: a.png, +2 more"},
        {{"a-very-long-name.png"}, 20, "1 file missing: +1 more"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(missingFilesNotice(c.files, c.maxLength), c.line);
        // The count is kept even when no name fits, so a limit of 20 still gives "1 file missing:
        // +1 more", which is 23 long; hence the floor of 23.
        EXPECT_LE(missingFilesNotice(c.files, c.maxLength).size(), std::max<size_t>(c.maxLength, 23));
    }
}

// Started without its art, the player's first frame says so across the top.
TEST(MissingFilesNotice, ThePlayersFirstFrameNamesWhatIsMissing) {
    const std::string emptyPack =
        std::filesystem::temp_directory_path() / ("kobaru-notice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(emptyPack);
    {
        // The inner scope destroys the host before the pack directory is removed below.
        DisplayHost display({720, 1280}, emptyPack);
        ASSERT_TRUE(display.ok());
        PlayerOptions options;
        options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
        options.writablePath = display.tempDir();
        options.after = 0;
        options.screenshot = "first.png";
        // Release builds show the line only with the frame statistics.
        options.stats = true;
        std::string error;
        ASSERT_TRUE(launch(options, display.host(), error)) << error;
        EXPECT_EQ(runPlayer(display.host(), options, nullptr), 0);

        const std::string& notice = display.host().renderer().notice();
        EXPECT_NE(notice.find("files missing:"), std::string::npos) << notice;
        EXPECT_NE(notice.find("artworks/"), std::string::npos) << notice;
        SDL_Surface* shot = IMG_Load((display.tempDir() + "first.png").c_str());
        ASSERT_NE(shot, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        // The pixel at x 2, y 2: two rows of pitch bytes down, then two pixels of four bytes
        // across. The conversion above fixes the byte order, so index 0 is red and 1 is green.
        const auto* pixel = static_cast<const uint8_t*>(rgba->pixels) + 2 * rgba->pitch + 2 * 4;
        EXPECT_GT(pixel[0], 80) << "the notice's red band at the top";
        EXPECT_LT(pixel[1], 40);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
    std::filesystem::remove_all(emptyPack);
}

} // namespace
