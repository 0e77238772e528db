#include "DisplayHost.h"

#include "desktop/GalleryScene.h"
#include "desktop/Launch.h"
#include "desktop/PlayerLoop.h"
#include "engine/core/ScrollView.h"
#include "engine/desktop/InputScript.h"

#include <filesystem>

// The player as ./scripts/play runs it without a display: a script drags the gallery, takes a
// screenshot on the way, and the player ends with its own screenshot after --after seconds.
TEST(HeadlessPlayerTest, AScriptDrivesTheGalleryAndBothScreenshotsAreWritten) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    options.after = 0.6;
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
