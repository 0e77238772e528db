/*
 * Draws the board demo from the real art pack and checks it against the board's model, in the draw
 * list and in the pixels of the frame, then plays it by keys and touches. The fixture sets up
 * settings, language, sheets and a GameManager in that order, because the scene takes its board
 * and pictures from them. Tests step the director until the board is at rest before they look at
 * it.
 */
#include "DisplayHost.h"

#include "board/PieceImage.h"
#include "board/UIBlockPuzzleNode.h"
#include "desktop/ArtPackCatalogue.h"
#include "desktop/BoardDemoScene.h"
#include "desktop/Launch.h"
#include "desktop/PlayerOptions.h"
#include "model/GameManager.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"

#include "engine/core/Sprite.h"
#include "engine/core/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// A game manager on a private settings file, as the hub's would be, with the art pack loaded.
class BoardDemoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok());
        applyDesignResolution();
        engine::FileUtils::getInstance().addSearchPath("artworks"); // as the app's launch does
        // The private file and the fixed language are put in place before the managers are reset,
        // so that what they load afterwards does not depend on the machine or on an earlier test.
        engine::UserDefault::getInstance().setFilePath(display.tempDir() + "settings.txt");
        DataManager::getInstance().reset();
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
        LocaleManager::destroyInstance();
        std::string error;
        const std::string gameData = engine::FileUtils::getInstance().fullPathForFilename("data/game_data.json");
        ASSERT_TRUE(loadArtPackPlan(KOBARU_SOURCE_DIR "/assets/art/manifest.json", gameData, plan, error)) << error;
        ASSERT_TRUE(loadSheets(plan, DEFAULT_LANGUAGE_SHEET).empty());
        manager = std::make_unique<GameManager>();
        manager->init();
        // The factory keeps to this manager and has to be set before a BoardDemoScene is created,
        // as the scene gets its board view through it.
        manager->setBoardViewFactory(UIBlockPuzzleNode::factory(*manager));
    }
    void TearDown() override {
        // The scene and its board view go before the board they report to.
        engine::Director::getInstance().reset();
        manager.reset();
        AudioManager::destroyInstance();
        LocaleManager::destroyInstance();
        LocaleManager::setDeviceLanguageSource({});
        engine::UserDefault::getInstance().reset();
    }

    // Turns a design point into a pixel of the window through the current view, cutting off
    // fractions. The pixels must come from a frame drawn with that same view.
    DisplayHost::Rgba pixelAt(const std::vector<uint8_t>& rgba, engine::Vec2 design) {
        const engine::Vec2 window = engine::Director::getInstance().getOpenGLView()->designToWindow(design);
        return display.pixel(rgba, static_cast<int>(window.x), static_cast<int>(window.y));
    }

    // Declared first so that the display is built before the other members and outlives them.
    DisplayHost display;
    artpack::ArtPackPlan plan;
    std::unique_ptr<GameManager> manager;
};

// Adds up the distances of the three colours and leaves out alpha: 0 for equal colours, 765 for
// black against white. For example (200, 180, 160) and (190, 185, 160) are 15 apart.
int difference(DisplayHost::Rgba a, DisplayHost::Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace

TEST_F(BoardDemoFixture, AFixedMidGameBoardShowsEveryPieceOnItsCellCentre) {
    BoardDemoScene* demo = BoardDemoScene::create(*manager, false);
    ASSERT_NE(demo, nullptr);
    engine::Director::getInstance().runWithScene(demo);
    // Row by row, four cells to a row, with 0 for an empty cell: index 11 is row 2, column 3 and
    // holds level 1. Levels 1 to 6 all occur, and eight cells stay empty for comparison.
    const BlockPuzzleManager::LevelGrid levels{3, 0, 1, 0, 0, 5, 2, 0, 4, 0, 0, 1, 2, 6, 0, 0};
    demo->arrange(levels);
    for (int frame = 0; frame < 60; ++frame) {
        engine::Director::getInstance().step();
    }
    const UIBlockPuzzleNode* board = demo->boardView();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPosition(), engine::Vec2(320, 455));

    // The draw list: each piece's food picture is centred on its cell.
    std::map<const engine::Node*, engine::Vec2> drawnCentre;
    // The quad is in the node's own space, so its middle goes through the command's transform to
    // be comparable with a cell's centre. If a node has several commands, the last one counts.
    for (const engine::DrawCommand& command : engine::Director::getInstance().getDrawList().commands()) {
        drawnCentre[command.node] = command.transform.apply({command.quad.getMidX(), command.quad.getMidY()});
    }
    std::vector<engine::Vec2> occupied;
    std::vector<engine::Vec2> empty;
    for (int cell = 0; cell < GameConstant::BOARD_CELL_COUNT; ++cell) {
        const engine::Vec2 centre = demo->boardPosition() + UIBlockPuzzleNode::cellCentre(cell / 4, cell % 4);
        const PieceImage* piece = board->pieceAt(cell / 4, cell % 4);
        // Stops at the first mismatch, since the code below relies on a piece being there exactly
        // where the level is above 0.
        ASSERT_EQ(piece != nullptr, levels[cell] > 0) << cell;
        if (piece == nullptr) {
            empty.push_back(centre);
            continue;
        }
        occupied.push_back(centre);
        const auto drawn = drawnCentre.find(static_cast<const engine::Node*>(piece->getFoodSprite()));
        ASSERT_NE(drawn, drawnCentre.end()) << "cell " << cell << " is not drawn";
        EXPECT_NEAR(drawn->second.x, centre.x, 0.5f) << cell;
        EXPECT_NEAR(drawn->second.y, centre.y, 0.5f) << cell;
    }

    // The screenshot: either side of every occupied cell's centre (its middle carries the number) a
    // food shows, unlike the empty cells.
    const std::string shot = display.tempDir() + "board.png";
    // Asked for before the step, so that the frame drawn by that step is the one saved. The
    // colours are checked on the pixels read back; the file is only checked for its size.
    display.host().screenshot(shot);
    engine::Director::getInstance().step();
    const auto pixels = display.pixels();
    // One empty cell serves as the reference colour. The others may differ from it by 12 in all,
    // while food has to differ by more than 60, which keeps the two cases well apart.
    const DisplayHost::Rgba emptyCell = pixelAt(pixels, empty.front());
    for (const engine::Vec2& centre : empty) {
        EXPECT_LE(difference(pixelAt(pixels, centre), emptyCell), 12) << centre.x << "," << centre.y;
    }
    for (const engine::Vec2& centre : occupied) {
        for (const float side : {-40.0f, 40.0f}) {
            EXPECT_GT(difference(pixelAt(pixels, centre + engine::Vec2(side, 0)), emptyCell), 60)
                << centre.x << "," << centre.y;
        }
    }
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // A frame or file that was asked for and not found would be listed here, even where the
    // picture still looked plausible.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().getMissingFrames().empty());
    EXPECT_TRUE(engine::TextureCache::getInstance().getMissingFiles().empty());
}

TEST_F(BoardDemoFixture, ArrowKeysAndMouseSwipesMoveTheBoardAndRStartsOver) {
    BoardDemoScene* demo = BoardDemoScene::create(*manager, false);
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(demo);
    // Gives a move time to finish, so that the next input and the checks meet a board at rest.
    const auto settle = [&director] {
        for (int frame = 0; frame < 40; ++frame) {
            director.step();
        }
    };
    BlockPuzzleManager& board = *manager->getBlockPuzzleManager();
    // A single piece at the right end of the top row. Sliding left takes it from index 3 to index
    // 0, and the move brings in one new piece, which makes two.
    demo->arrange({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    settle();

    director.getEventDispatcher().keyDown(engine::KeyCode::ArrowLeft);
    settle();
    EXPECT_EQ(board.getLevelGrid()[0], 1) << "slid to the left edge";
    EXPECT_EQ(board.getPieceCount(), 2);

    // A drag shorter than the swipe distance does nothing; a longer one swipes once.
    engine::EventDispatcher& input = director.getEventDispatcher();
    // One touch, measured from where it went down: 90 is too short and 150 is enough. Going on to
    // 250 in the same touch must not swipe again, so the count ends at 3 and not 4.
    input.touchDown(0, {320, 500});
    input.touchMove(0, {320 + 90, 500});
    settle();
    EXPECT_EQ(board.getPieceCount(), 2);
    input.touchMove(0, {320 + 150, 500});
    input.touchMove(0, {320 + 250, 500});
    input.touchUp(0, {320 + 250, 500});
    settle();
    EXPECT_EQ(board.getLevelGrid()[0], 0) << "the piece went right";
    EXPECT_EQ(board.getPieceCount(), 3);

    input.keyDown(engine::KeyCode::R);
    settle();
    EXPECT_EQ(board.getPieceCount(), 2) << "a new board with its opening pair";

    PlayerOptions options;
    std::string error;
    // The program's name comes first, as in main, so the count of 3 stands for two options.
    const char* const argv[] = {"kobaru-desktop", "--board", "--autoplay"};
    ASSERT_TRUE(parsePlayerOptions(3, argv, false, options, error)) << error;
    EXPECT_TRUE(options.board);
    EXPECT_TRUE(options.autoplay);
}
