#include "DisplayHost.h"

#include "desktop/Tour.h"
#include "devserver/DevServer.h"

#include <filesystem>
#include <vector>

namespace {

const std::vector<const char*> kScreens{"splash",
                                        "title",
                                        "menu",
                                        "language",
                                        "achievement",
                                        "game-select",
                                        "game-select-cloths",
                                        "shop-boxes",
                                        "shop-cloths",
                                        "shop-toppings",
                                        "shop-foods",
                                        "loading",
                                        "tutorial",
                                        "game",
                                        "recipe",
                                        "food-select",
                                        "buy-food",
                                        "reset-dialog",
                                        "game-menu",
                                        "finish-dialog",
                                        "continue",
                                        "continue-ad",
                                        "topping",
                                        "topping-place",
                                        "topping-reset",
                                        "topping-dialog",
                                        "resumed",
                                        "finish-animation",
                                        "finish",
                                        "result",
                                        "achievement-reward",
                                        "shop-buy-dialog",
                                        "shop-buy-food",
                                        "review",
                                        "contact-sheet"};

PlayerOptions englishTour(const DisplayHost& display) {
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    options.tour = display.tempDir() + "tour";
    options.tourLanguage = "en";
    return options;
}

bool shot(const PlayerOptions& options, const std::string& screen) {
    return std::filesystem::exists(options.tour + "/" + screen + "-" + options.tourLanguage + ".png");
}

// The tour in one language on the player's own start: every screen it reaches and the contact sheet,
// in a folder named relative to the working directory, as on the command line. Offline there is no
// cross promotion, and the tour does not wait for one.
TEST(Tour, EnglishWritesEveryScreenAndTheContactSheet) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(display.tempDir());
    PlayerOptions options = englishTour(display);
    options.tour = "tour";
    const int status = runTour(options, display.host());
    std::filesystem::current_path(before);
    ASSERT_EQ(status, 0);
    options.tour = display.tempDir() + "tour";
    for (const char* screen : kScreens) {
        EXPECT_TRUE(shot(options, screen)) << screen;
    }
    EXPECT_FALSE(shot(options, "cross-promotion"));
}

// With a development server on loopback the cross promotion pops up over the title and is shot.
TEST(Tour, WithADevelopmentServerTheCrossPromotionIsShotToo) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    DevServer::Options served;
    served.fixtures = KOBARU_SOURCE_DIR "/assets/dev-server";
    DevServer server(served);
    ASSERT_TRUE(server.running());
    PlayerOptions options = englishTour(display);
    options.server = server.address();
    ASSERT_EQ(runTour(options, display.host()), 0);
    EXPECT_TRUE(shot(options, "cross-promotion"));
    EXPECT_TRUE(shot(options, "title"));
}

// The other languages reach the same screens, with no text past its area (the tour fails otherwise).
class TourInLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(TourInLanguage, WritesEveryScreen) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options = englishTour(display);
    options.tourLanguage = GetParam();
    ASSERT_EQ(runTour(options, display.host()), 0);
    for (const char* screen : kScreens) {
        EXPECT_TRUE(shot(options, screen)) << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Tour, TourInLanguage, ::testing::Values("ja", "zh", "sh"));

} // namespace
