/*
 * Checks that a block puzzle game outlives its process: the board is stored after a move settles,
 * found again by a new manager, and then resumed, dropped or forgotten. KeptGameRig holds what the
 * tests share, and its restart stands in for a kill by destroying the manager and having the
 * settings read from the file again. A game is driven in a fixed order: make a manager, set up and
 * start (or resume), settle, then move and settle in turns.
 */
#include "model/KeptGame.h"
#include "model/GameManager.h"

#include "sim/SettlingView.h"

#include "engine/core/Log.h"

#include "ModelSandbox.h"
#include "support/RecordingGameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace GameConstant;

namespace {

// The recipe of a fresh install: every level shows its first food.
std::array<int, RECIPE_LEVEL_COUNT> freshRecipe() {
    // Needs an open ModelSandbox, because the manager works on the current settings. The food of
    // level n goes into slot n - 1.
    GameManager manager;
    manager.init();
    std::array<int, RECIPE_LEVEL_COUNT> recipe{};
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        recipe[level - 1] = manager.getPieceManager()->getCurrPieceIndex(level);
    }
    return recipe;
}

// A record that passes decode: five pieces on sixteen cells, with maxLevel 3 equal to the highest
// piece, since a lower one is refused. It has no toppings, which a test below relies on when it
// appends some to the encoded text.
KeptGame sampleGame() {
    KeptGame game;
    game.cells = {1, 0, 2, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    game.score = 20;
    game.maxLevel = 3;
    game.recipe = freshRecipe();
    return game;
}

// A manager on the sandbox's settings with a board view that settles on the next update.
class KeptGameRig {
public:
    // The factory captures this rig and gives the manager a plain pointer to a view the rig owns,
    // so the rig must outlive the manager.
    std::unique_ptr<GameManager> makeManager() {
        auto manager = std::make_unique<GameManager>();
        manager->setGameServices(&services);
        manager->setBoardViewFactory([this](BlockPuzzleManager& board, const BoardViewPlacement&) {
            view = std::make_unique<SettlingView>(board);
            return view.get();
        });
        manager->init();
        return manager;
    }

    // Forgets the manager and what the settings file holds in memory, as a kill and a new start do.
    std::unique_ptr<GameManager> restart(std::unique_ptr<GameManager> manager) {
        // The manager goes before the view it was given. Board pointers taken from the old manager
        // are dead after this, so callers must fetch the board again.
        manager.reset();
        view.reset();
        sandbox.restart();
        return makeManager();
    }

    static void settle(GameManager& manager) {
        for (int frame = 0; frame < 10 && manager.getBlockPuzzleManager()->isMovingPiece(); ++frame) {
            manager.update(1.0f / 60);
        }
    }

    // The first of left, down, right, up that moves; false when none does.
    static bool moveAny(GameManager& manager) {
        // The board is only asked whether a direction works; the manager then makes the move. The
        // order of directions is fixed, so equal boards get equal moves.
        for (const MoveDirection direction : {LEFT, DOWN, RIGHT, UP}) {
            if (manager.getBlockPuzzleManager()->move(direction, true)) {
                manager.moveBlockPuzzle(direction);
                settle(manager);
                return true;
            }
        }
        return false;
    }

    // Sees the settings as held in memory; call sandbox.restart() first to see what the file
    // holds. The reason for a failed decode is dropped, and the caller gets an empty optional.
    static std::optional<KeptGame> storedGame() {
        std::string problem;
        return KeptGame::decode(DataManager::getInstance().loadData(GameManager::KEPT_GAME_KEY, "", true), problem);
    }

    ModelSandbox sandbox;
    RecordingGameServices services;
    std::unique_ptr<SettlingView> view;
};

// The rig is a base of its own so that a test can also make rigs itself, as the comparison of two
// whole games does.
class KeptGameTest : public ::testing::Test, public KeptGameRig {};

} // namespace

TEST(KeptGameRecord, EncodesAndDecodesEveryField) {
    ModelSandbox sandbox;
    KeptGame game = sampleGame();
    // These values have to pass decode's checks: 4 would be no valid box, toppings are refused
    // while the stage is PLAYING, and topping 2 may appear twice but not a third time.
    game.continueUsed = true;
    game.box = 3;
    game.cloth = 6;
    game.stage = KeptGame::Stage::TOPPING;
    game.toppings = {{2, 1, 0}, {2, 3, 3}, {6, 0, 2}};
    std::string problem;
    const auto decoded = KeptGame::decode(game.encode(), problem);
    ASSERT_TRUE(decoded) << problem << " in " << game.encode();
    EXPECT_EQ(*decoded, game);
}

TEST_F(KeptGameTest, EverySettledMoveIsKeptAndARestartFindsTheLastOne) {
    auto manager = makeManager();
    EXPECT_EQ(manager->getKeptGame(), nullptr);
    manager->setupBlockPuzzle(nullptr, {}, 2018, nullptr);
    manager->startBlockPuzzle();
    settle(*manager);
    BlockPuzzleManager* board = manager->getBlockPuzzleManager();
    ASSERT_TRUE(storedGame()) << "the opening board is kept";
    EXPECT_EQ(storedGame()->cells, board->getLevelGrid());
    for (int move = 0; move < 12 && moveAny(*manager); ++move) {
        const auto kept = storedGame();
        ASSERT_TRUE(kept) << "after move " << move;
        EXPECT_EQ(kept->cells, board->getLevelGrid()) << "after move " << move;
        EXPECT_EQ(kept->score, board->getScore());
        EXPECT_EQ(kept->maxLevel, board->getMaxNumLevel());
    }
    // Copies, because the board belongs to the manager that the restart destroys.
    const auto grid = board->getLevelGrid();
    const int score = board->getScore();
    // A score above 0 keeps the comparison after the restart from passing on a new game's 0.
    EXPECT_GT(score, 0);

    manager = restart(std::move(manager));
    ASSERT_NE(manager->getKeptGame(), nullptr);
    EXPECT_EQ(manager->getKeptGame()->stage, KeptGame::Stage::PLAYING);
    ASSERT_NE(manager->resumeBlockPuzzle(nullptr, {}, 2018, nullptr), nullptr);
    EXPECT_EQ(manager->getKeptGame(), nullptr) << "resumed once";
    EXPECT_EQ(manager->getBlockPuzzleManager()->getLevelGrid(), grid);
    EXPECT_EQ(manager->getCurrScore(), score);
    settle(*manager);
    EXPECT_TRUE(moveAny(*manager)) << "the resumed board plays on";

    manager->forgetKeptGame();
    manager = restart(std::move(manager));
    EXPECT_EQ(manager->getKeptGame(), nullptr) << "forgotten at the result page";
}

// Writes on the caller's thread, so that each write that is not held in a batch shows at once. A move
// is one write at its settle, holding its board and any level it reached; a kill before it loses the
// whole move, never half of it.
TEST_F(KeptGameTest, AMoveReachesTheDiskInOneWriteWhenItSettles) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBackgroundWrites(false);
    int writes = 0;
    settings.setWriteObserver([&writes](uint64_t, engine::UserDefault::WriteStage stage) {
        writes += stage == engine::UserDefault::WriteStage::DURABLE ? 1 : 0;
    });
    auto manager = makeManager();
    manager->setupBlockPuzzle(nullptr, {}, 2018, nullptr);
    writes = 0;
    manager->startBlockPuzzle();
    EXPECT_EQ(writes, 1) << "a new game's board and level";
    settle(*manager);
    BlockPuzzleManager* board = manager->getBlockPuzzleManager();
    int levelsReached = 0;
    for (int move = 0; move < 40; ++move) {
        const std::array<MoveDirection, 4> directions = {LEFT, DOWN, RIGHT, UP};
        // Done by hand instead of with moveAny, which settles at once and leaves no moment to
        // check for a write between the move and its settle.
        const auto direction = std::find_if(directions.begin(), directions.end(),
                                            [board](MoveDirection d) { return board->move(d, true); });
        if (direction == directions.end()) {
            break;
        }
        const int highest = manager->getHighestNumLevel();
        writes = 0;
        manager->moveBlockPuzzle(*direction);
        EXPECT_EQ(writes, 0) << "move " << move << " wrote before it settled";
        settle(*manager);
        EXPECT_EQ(writes, 1) << "move " << move;
        // A new highest level and the board that reached it must share the one write. Dropping the
        // settings in memory makes both come from the file, while the manager plays on with its
        // own state.
        if (manager->getHighestNumLevel() > highest) {
            ++levelsReached;
            sandbox.restart();
            EXPECT_EQ(DataManager::getInstance().loadData("KEY_GAME_HIGHEST_NUM_LEVEL", 0, true),
                      manager->getHighestNumLevel());
            ASSERT_TRUE(storedGame());
            EXPECT_EQ(storedGame()->cells, board->getLevelGrid());
        }
    }
    // Without a level reached, the checks on the file above would not have run at all.
    EXPECT_GT(levelsReached, 0);
}

TEST_F(KeptGameTest, DamagedOrStaleKeptGamesAreDroppedWithALogLineAndAFreshGameStarts) {
    const std::string good = sampleGame().encode();
    // Cuts the good record at its bars, replaces one field, counted from 0, and joins the parts
    // again: a|b|c with field 1 and value x gives a|x|c. The text after the last bar is added
    // after the loop, so an empty last field is kept too.
    const auto withField = [&good](size_t field, const std::string& value) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t bar = good.find('|'); bar != std::string::npos; bar = good.find('|', start)) {
            fields.push_back(good.substr(start, bar - start));
            start = bar + 1;
        }
        fields.push_back(good.substr(start));
        fields[field] = value;
        std::string text;
        for (size_t i = 0; i < fields.size(); ++i) {
            text += (i == 0 ? "" : "|") + fields[i];
        }
        return text;
    };
    // Slot 4 belongs to level 5 and now gets the food of level 6, so the index is a valid food and
    // only its level is wrong.
    KeptGame wrongRecipe = sampleGame();
    wrongRecipe.recipe[4] = wrongRecipe.recipe[5];
    struct Case {
        const char* what;
        std::string text;
        bool encrypted;
    };
    // After the broken texts, the entries alter a record that is otherwise good: seventeen 1s do
    // not fit sixteen cells, and a max level of 2 is below the 3s on the sample board. The entry
    // with three copies of topping 1 also sets the stage to 1, so that the rule against toppings
    // in play is not what refuses it, and appends them to the empty last field.
    const std::vector<Case> cases = {
        {"not a record", "lunch", true},
        {"cut short", good.substr(0, good.size() / 2), true},
        {"does not decrypt", "not base64 ciphertext", false},
        {"another version", withField(0, "2"), true},
        {"a level below the catalogue", withField(1, "1,0,2,0,3,3,0,0,0,0,0,0,0,0,0,-1"), true},
        {"a level above any board", withField(1, "1,0,2,0,3,3,0,0,0,0,0,0,0,0,0,18"), true},
        {"seventeen pieces", withField(1, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"), true},
        {"an empty board", withField(1, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), true},
        {"a score below 0", withField(2, "-4"), true},
        {"a max level below a piece", withField(3, "2"), true},
        {"a box out of range", withField(5, "4"), true},
        {"a stage out of range", withField(8, "3"), true},
        {"a topping in play", withField(9, "1:0:0"), true},
        {"a third copy of a topping", withField(8, "1") + "1:0:0,1:1:0,1:2:0", true},
        {"a recipe food of another level", wrongRecipe.encode(), true},
    };
    for (const Case& c : cases) {
        DataManager::getInstance().saveData(GameManager::KEPT_GAME_KEY, c.text, c.encrypted);
        std::vector<std::string> warnings;
        // Set before the manager is made, since the kept game is read and dropped while it starts.
        // The sink is taken off right after, because it refers to this round's warnings, which end
        // with the round.
        engine::Log::setSink([&warnings](engine::Log::Level level, const std::string&, const std::string& line) {
            if (level >= engine::Log::Level::Warn) {
                warnings.push_back(line);
            }
        });
        sandbox.restart();
        auto manager = makeManager();
        engine::Log::setSink({});
        EXPECT_EQ(manager->getKeptGame(), nullptr) << c.what;
        // A value that does not decrypt is also reported by the settings file, which keeps a copy of it.
        const auto dropped = std::count_if(warnings.begin(), warnings.end(), [](const std::string& line) {
            return line.find("kept game is dropped") != std::string::npos;
        });
        EXPECT_EQ(dropped, 1) << c.what;
        EXPECT_EQ(DataManager::getInstance().loadData(GameManager::KEPT_GAME_KEY, "absent", false), "") << c.what;
        // The start goes on as on a fresh install.
        manager->setupBlockPuzzle(nullptr, {}, 2018, nullptr);
        manager->startBlockPuzzle();
        // The sample record holds five pieces and 20 points, so 2 pieces and a score of 0 show
        // that nothing of it reached the new game.
        EXPECT_EQ(manager->getBlockPuzzleManager()->getPieceCount(), 2) << c.what;
        EXPECT_EQ(manager->getCurrScore(), 0) << c.what;
    }
}

TEST_F(KeptGameTest, AKeptGameBringsBackItsBoxClothAndRecipe) {
    auto manager = makeManager();
    manager->buyItem(PIECE, 20); // a second food of its level
    manager->addCoin(100000);
    manager->buyItem(LUNCH_BOX, 2);
    KeptGame game = sampleGame();
    game.box = 2;
    game.cloth = 0;
    const int level = manager->getPieceManager()->getPieceData(20)->getLevel();
    game.recipe[level - 1] = 20;
    DataManager::getInstance().saveData(GameManager::KEPT_GAME_KEY, game.encode(), true);
    // Leaves cloth 5 selected in the settings while the kept game says 0, so the check after the
    // restart can tell which of the two won.
    manager->setSelectedLunchMatIndex(5);

    manager = restart(std::move(manager));
    ASSERT_NE(manager->getKeptGame(), nullptr);
    EXPECT_EQ(manager->getSelectedLunchBoxIndex(), 2);
    EXPECT_EQ(manager->getSelectedLunchMatIndex(), 0);
    EXPECT_EQ(manager->getPieceManager()->getCurrPieceIndex(level), 20);
}

// The same moves and spawns with and without a kill in the middle: the end of the game counts the
// same, once.
TEST(KeptGameEnd, AResumedGameEndsWithTheSameCountBestScoreAndPointsAsOneNeverKilled) {
    struct Outcome {
        int endCount;
        int highestScore;
        int coin;
        std::string achievements;
        bool operator==(const Outcome& other) const {
            return endCount == other.endCount && highestScore == other.highestScore && coin == other.coin &&
                   achievements == other.achievements;
        }
    };
    const auto play = [](bool killed) {
        KeptGameRig run;
        // Must follow the rig, whose sandbox seeds the generator itself when it is made.
        GameRandom::seed(7);
        auto manager = run.makeManager();
        manager->setupBlockPuzzle(nullptr, {}, 2018, nullptr);
        manager->startBlockPuzzle();
        KeptGameRig::settle(*manager);
        for (int move = 0; move < 25; ++move) {
            KeptGameRig::moveAny(*manager);
        }
        if (killed) {
            manager = run.restart(std::move(manager));
            manager->resumeBlockPuzzle(nullptr, {}, 2018, nullptr);
            KeptGameRig::settle(*manager);
        }
        // Both runs are seeded again here. A restart may draw random numbers that the other run
        // does not, and without a common seed the spawns from here on could differ.
        GameRandom::seed(8);
        while (!manager->isEndGame() && KeptGameRig::moveAny(*manager)) {
        }
        manager->finishBlockPuzzle();
        manager->forgetKeptGame();
        return Outcome{manager->getGameEndCount(), manager->getHighestScore(), manager->getCoin(),
                       DataManager::getInstance().loadData("KEY_ACHIEVEMENT_DATA", "", true)};
    };
    const Outcome whole = play(false);
    const Outcome resumed = play(true);
    EXPECT_EQ(whole.endCount, 1);
    // Keeps two runs from agreeing merely because neither earned any points.
    EXPECT_GT(whole.coin, 0);
    EXPECT_TRUE(resumed == whole) << "resumed: " << resumed.endCount << " games, best " << resumed.highestScore << ", "
                                  << resumed.coin << " points; whole: " << whole.endCount << ", " << whole.highestScore
                                  << ", " << whole.coin;
}
