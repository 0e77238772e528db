/*
 * Runs the GalleryScene over the art pack and checks it at three levels: the status of its cells,
 * the commands in the director's draw list and the pixels of the rendered frame. The fixture loads
 * the manifest's plan and its sheets, and run() shows a gallery and steps one frame, so that draw
 * list and pixels are filled when a test reads them. Design points are converted to window pixels
 * before a colour is looked up. Tests on the real pack are followed by hand-picked entries for
 * flat colours and for missing or resized pictures.
 */
#include "DisplayHost.h"

#include "desktop/ArtPackCatalogue.h"
#include "desktop/GalleryScene.h"
#include "desktop/Launch.h"
#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <map>

namespace {

struct GalleryFixture : ::testing::Test {
    // A failure here cannot end the test, so the result is kept in ok and the tests assert it
    // first. The resolution and the sheets are set up before any gallery is made.
    GalleryFixture() {
        applyDesignResolution();
        std::string error;
        const std::string gameData = engine::FileUtils::getInstance().fullPathForFilename("data/game_data.json");
        ok = loadArtPackPlan(KOBARU_SOURCE_DIR "/assets/art/manifest.json", gameData, plan, error);
        EXPECT_TRUE(ok) << error;
        EXPECT_TRUE(loadSheets(plan, DEFAULT_LANGUAGE_SHEET).empty());
    }

    GalleryScene* run(std::vector<CatalogueEntry> entries) {
        GalleryScene* gallery = GalleryScene::create(std::move(entries));
        engine::Director::getInstance().runWithScene(gallery);
        engine::Director::getInstance().step();
        return gallery;
    }

    // The frame pixel under a design point.
    DisplayHost::Rgba pixelAt(const std::vector<uint8_t>& rgba, engine::Vec2 design) {
        const engine::Vec2 window = engine::Director::getInstance().getOpenGLView()->designToWindow(design);
        // The conversion to int picks the pixel that contains the point. pixel() does no bounds
        // check, so the point has to lie inside the frame.
        return display.pixel(rgba, static_cast<int>(window.x), static_cast<int>(window.y));
    }

    DisplayHost display;
    artpack::ArtPackPlan plan;
    bool ok = false;
};

bool near(DisplayHost::Rgba pixel, uint8_t r, uint8_t g, uint8_t b) {
    // The bytes are promoted to int before the subtraction, so 58 - 61 is -3 and does not wrap. A
    // difference of 3 per channel is allowed for blending and rounding; alpha is not compared.
    return std::abs(pixel.r - r) <= 3 && std::abs(pixel.g - g) <= 3 && std::abs(pixel.b - b) <= 3;
}

} // namespace

TEST_F(GalleryFixture, EveryPictureOfThePackIsThereAtItsManifestSize) {
    ASSERT_TRUE(ok);
    const GalleryScene* gallery = run(catalogueEntries(plan, DEFAULT_LANGUAGE_SHEET));
    ASSERT_NE(gallery, nullptr);
    // An empty or cut-down catalogue would pass the loop below without checking much, so a minimum
    // number of cells is required first.
    EXPECT_GT(gallery->cells().size(), 550u);
    for (const GalleryScene::Cell& cell : gallery->cells()) {
        EXPECT_EQ(cell.status, GalleryScene::Status::Present) << cell.entry.name;
    }
}

// The screenshot against the draw list: every picture command that lies in the view is drawn in its
// cell with the cell's name beside it, and the pixels show the picture, not the cell behind it.
TEST_F(GalleryFixture, TheScreenshotShowsWhatTheDrawListHolds) {
    ASSERT_TRUE(ok);
    GalleryScene* gallery = run(catalogueEntries(plan, DEFAULT_LANGUAGE_SHEET));
    ASSERT_NE(gallery, nullptr);
    const engine::DrawList& list = engine::Director::getInstance().getDrawList();

    // A draw command knows the node it came from, so this map leads from a command back to the
    // cell whose picture it draws. The pointers refer to the gallery's own cells and hold while
    // that list is unchanged.
    std::map<const engine::Node*, const GalleryScene::Cell*> cellOfPicture;
    for (const GalleryScene::Cell& cell : gallery->cells()) {
        cellOfPicture[cell.picture] = &cell;
    }
    const engine::Rect view{{0, 0}, gallery->scrollView()->getContentSize()};
    std::vector<const GalleryScene::Cell*> drawnCells;
    std::vector<std::string> texts;
    for (const engine::DrawCommand& command : list.commands()) {
        if (command.kind == engine::DrawKind::Text) {
            texts.push_back(command.text);
        }
        const auto cell = cellOfPicture.find(command.node);
        if (command.kind == engine::DrawKind::Quad && cell != cellOfPicture.end()) {
            // The quad is in the node's own space; the transform takes its centre into the space
            // of the view. Pictures scrolled out of sight fail the next test by their centre.
            const engine::Vec2 centre = command.transform.apply({command.quad.getMidX(), command.quad.getMidY()});
            if (view.containsPoint(centre)) {
                drawnCells.push_back(cell->second);
            }
        }
    }
    // The first rows in grid order: the manifest's first frames.
    ASSERT_GE(drawnCells.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        // Comparing addresses checks identity and order at once: the first 16 pictures drawn have
        // to be the first 16 cells.
        EXPECT_EQ(drawnCells[i], &gallery->cells()[i]);
        EXPECT_NE(std::find(texts.begin(), texts.end(), drawnCells[i]->entry.name), texts.end())
            << drawnCells[i]->entry.name;
    }

    const std::string shot = display.tempDir() + "gallery.png";
    display.host().screenshot(shot);
    // Another frame is drawn after the request, before the pixels and the file are read.
    engine::Director::getInstance().step();
    const auto pixels = display.pixels();
    size_t showing = 0;
    for (const GalleryScene::Cell* cell : drawnCells) {
        const engine::Node* picture = cell->picture;
        const engine::Rect box = picture->getBoundingBox();
        int differing = 0;
        // Seven points along the picture's middle line are sampled, at 1/8 to 7/8 of its width: a
        // box 80 wide starting at 10 is read at 20, 30 and so on up to 80. One point that differs
        // from the cell colour is enough, since pictures may have transparent parts.
        for (int step = 1; step < 8; ++step) {
            const engine::Vec2 local{box.getMinX() + box.size.width * step / 8, box.getMidY()};
            if (!near(pixelAt(pixels, cell->backdrop->convertToWorldSpace(local)), 58, 61, 72)) {
                ++differing;
            }
        }
        showing += differing > 0 ? 1 : 0;
    }
    EXPECT_EQ(showing, drawnCells.size()) << "pictures that show nothing but their cell";
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << shot;
    // This is the default frame size of DisplayHost, so the file holds the whole frame without
    // scaling.
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1280);
    SDL_FreeSurface(png);
}

// The 1 x 1 files are scaled up to fill their box: their colour (and alpha over the cell) must show.
TEST_F(GalleryFixture, PlaceholderColoursShowWhereTheirPicturesAre) {
    ASSERT_TRUE(ok);
    struct Case {
        const char* file;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {"artworks/Game/bg/bg_white.png", 255, 255, 255},
        {"artworks/Game/bg/bg_black.png", 0, 0, 0},
        // Black at alpha 150 over the cell colour (58, 61, 72).
        {"artworks/Game/bg/bg_black_150.png", 24, 25, 30},
        // Fully transparent: the cell shows through.
        {"artworks/Ads/none.png", 58, 61, 72},
    };
    std::vector<CatalogueEntry> entries;
    for (const Case& c : cases) {
        entries.push_back({c.file, "", 1, 1});
    }
    GalleryScene* gallery = run(entries);
    ASSERT_NE(gallery, nullptr);
    const auto pixels = display.pixels();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Cells come in the order of the entries, so the same index finds the expected colour.
        const GalleryScene::Cell& cell = gallery->cells()[i];
        ASSERT_NE(cell.picture, nullptr) << cases[i].file;
        // The picture is 1 x 1 in its own space, so (0.5, 0.5) is its centre however far it is
        // scaled up.
        const engine::Vec2 centre = cell.picture->convertToWorldSpace({0.5f, 0.5f});
        const DisplayHost::Rgba shown = pixelAt(pixels, centre);
        EXPECT_TRUE(near(shown, cases[i].r, cases[i].g, cases[i].b))
            << cases[i].file << " shows " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    }
}

TEST_F(GalleryFixture, AMissingOrResizedPictureIsMarked) {
    ASSERT_TRUE(ok);
    // One entry for each outcome: a frame name that its sheet lacks, an existing frame with a
    // wrong expected size, and a file that does not exist.
    GalleryScene* gallery = run({{"no_such_frame.png", "ui_main", 10, 10},
                                 {"btn_close.png", "ui_main", 999, 999},
                                 {"artworks/no/such/file.png", "", 1, 1}});
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->cells()[0].status, GalleryScene::Status::Missing);
    EXPECT_EQ(gallery->cells()[1].status, GalleryScene::Status::WrongSize);
    EXPECT_EQ(gallery->cells()[2].status, GalleryScene::Status::Missing);
    EXPECT_EQ(gallery->count(GalleryScene::Status::Missing), 2u);

    std::vector<std::string> texts;
    for (const engine::DrawCommand& command : engine::Director::getInstance().getDrawList().commands()) {
        if (command.kind == engine::DrawKind::Text) {
            texts.push_back(command.text);
        }
    }
    // The label has to be drawn once for each missing picture and not for the resized one, which
    // the summary line counts separately.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "MISSING"), 2);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3 pictures, 2 missing, 1 of another size"), texts.end());
    const auto pixels = display.pixels();
    // A point 5 units in from the backdrop's origin shows the cell's own colour.
    const engine::Vec2 missingCell = gallery->cells()[0].backdrop->convertToWorldSpace({5, 5});
    EXPECT_TRUE(near(pixelAt(pixels, missingCell), 122, 31, 31)) << "a missing picture's cell is red";
}
