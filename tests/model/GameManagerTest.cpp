/*
 * Takes a GameManager through whole games, purchases, rewards, leaderboard replies, restarts and
 * reloads, and through damaged game data. Most tests build it with makeManager(); those about
 * scores lay out exact levels with placeLevels(), make one move and finish, so that points and
 * payouts can be worked out by hand. What has to last is checked on a second manager built after
 * sandbox.restart(). Without a view factory a move's result is there at once; with a view,
 * update() has to run until its animations settle.
 */
#include "model/GameManager.h"

#include "model/GameServices.h"
#include "sim/SettlingView.h"

#include "engine/core/Log.h"

#include "ModelSandbox.h"
#include "ToppingListView.h"
#include "support/RecordingGameServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace GameConstant;
using Grid = BlockPuzzleManager::LevelGrid;

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    // A manager as the hub builds it, on the sandbox's settings file.
    std::unique_ptr<GameManager> makeManager() {
        // The manager must end before the services do, because its destructor clears the listener
        // it registered there; tests hold it in a local, which goes before the fixture's members.
        auto manager = std::make_unique<GameManager>();
        manager->setGameServices(&services);
        manager->init();
        return manager;
    }

    std::string stored(const std::string& key) { return DataManager::getInstance().loadData(key, "absent", true); }

    ModelSandbox sandbox;
    RecordingGameServices services;
};

// A board of 14 pieces, two of them a level-10 pair that merges to the left for 2048 points.
constexpr Grid kNearlyFullBoard{10, 10, 3, 4, 1, 2, 3, 4, 2, 1, 4, 3, 1, 2, 0, 0};

} // namespace

TEST_F(GameManagerTest, FreshInstallStartsAtZeroAndRegistersAsListenerOnce) {
    auto manager = makeManager();
    EXPECT_EQ(services.listener, manager.get());
    EXPECT_EQ(manager->getCoin(), 0);
    EXPECT_EQ(manager->getGameEndCount(), 0);
    EXPECT_EQ(manager->getHighestNumLevel(), 0);
    EXPECT_EQ(manager->getHighestScore(), 0);
    EXPECT_EQ(manager->getSelectedLunchBoxIndex(), 0);
    EXPECT_EQ(manager->getSelectedLunchMatIndex(), 0);
    EXPECT_FALSE(manager->isRandomPiece());
    EXPECT_EQ(manager->getCurrRank(), 0);
    const PieceManager* pieces = manager->getPieceManager();
    manager->init();
    EXPECT_EQ(manager->getPieceManager(), pieces) << "a second init does nothing";
    manager.reset();
    EXPECT_EQ(services.listener, nullptr);
}

TEST_F(GameManagerTest, TheBalanceStaysBetweenZeroAndTheLargestInteger) {
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // Two of the sums do not fit an int: INT_MAX - 5 plus 10, and INT_MAX plus itself. They must
    // end on INT_MAX instead of wrapping round, while 30 - 50 ends on 0.
    for (const Case c :
         {Case{30, -50, 0}, {INT_MAX - 5, 10, INT_MAX}, {100, 23, 123}, {5, INT_MIN, 0}, {INT_MAX, INT_MAX, INT_MAX}}) {
        // Coins outlive the manager in the sandbox's settings, so each round begins with the last
        // round's balance and first brings it back to zero.
        auto manager = makeManager();
        manager->addCoin(-manager->getCoin());
        manager->addCoin(c.start);
        manager->addCoin(c.delta);
        EXPECT_EQ(manager->getCoin(), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(stored("KEY_GAME_COIN"), std::to_string(c.expected));
    }
}

TEST_F(GameManagerTest, StoredValuesOutOfRangeLoadAsSafeDefaults) {
    struct Case {
        int box;
        int cloth;
        int expectedBox;
        int expectedCloth;
    };
    // Box 3 and cloth 6 are still accepted, box 4 and cloth 7 are not. The two fall back on their
    // own: box 99 becomes 0 while cloth 6 beside it is kept.
    for (const Case c : {Case{-1, -1, 0, 0}, {4, 7, 0, 0}, {99, 6, 0, 6}, {3, 4, 3, 4}}) {
        DataManager::getInstance().saveData("KEY_SELECT_BOX", c.box, true);
        DataManager::getInstance().saveData("KEY_SELECT_MAT", c.cloth, true);
        sandbox.restart();
        auto manager = makeManager();
        EXPECT_EQ(manager->getSelectedLunchBoxIndex(), c.expectedBox) << c.box;
        EXPECT_EQ(manager->getSelectedLunchMatIndex(), c.expectedCloth) << c.cloth;
    }
    // A value that does not decrypt reads as -1.
    engine::UserDefault::getInstance().setStringForKey("KEY_GAME_COIN", "not a cipher text");
    DataManager::getInstance().saveData("KEY_GAME_HIGHEST_NUM_LEVEL", -1, true);
    sandbox.restart();
    auto manager = makeManager();
    EXPECT_EQ(manager->getCoin(), 0);
    EXPECT_EQ(manager->getHighestNumLevel(), 0);
    manager->getBlockPuzzleManager()->setup(nullptr, {}, 0, nullptr);
    manager->getBlockPuzzleManager()->placeLevels(Grid{2});
    manager->refreshMaxLevel();
    // One notice may already be on show and has then left the queue, so both counts are added. The
    // step from 0 to 2 announces two levels.
    EXPECT_EQ(manager->getQueuedNoticeCount() + manager->isShowingNotice(), 2u) << "levels 1 and 2 only";
    EXPECT_EQ(manager->getHighestNumLevel(), 2);
}

TEST_F(GameManagerTest, AnUndecryptablePlayCountOrBestScoreStartsFromZero) {
    for (const char* key : {"KEY_GAME_END_COUNT", "KEY_GAME_HIGHEST_SCORE"}) {
        engine::UserDefault::getInstance().setStringForKey(key, "not a cipher text");
    }
    ASSERT_TRUE(engine::UserDefault::getInstance().flush());
    sandbox.restart();
    auto manager = makeManager();
    EXPECT_EQ(manager->getGameEndCount(), 0);
    EXPECT_EQ(manager->getHighestScore(), 0);
    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    manager->finishBlockPuzzle();
    // Had the count gone on from -1, it would now be 0 and achievement 7, which a play count of 1
    // unlocks, would stay locked.
    EXPECT_EQ(manager->getGameEndCount(), 1);
    EXPECT_TRUE(manager->getAchievementManager()->getAchievement(7)->isUnlocked()) << "the first game's achievement";
}

TEST_F(GameManagerTest, FinishingAGameSettlesTheAccountsBeforeTheLeaderboard) {
    auto manager = makeManager();
    BlockPuzzleManager& board = *manager->getBlockPuzzleManager();
    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    // Four cells make a row. Moving left turns the first into 11, 3, 4, and no other row has equal
    // neighbours, so this one merge is the whole score: 2 to the power of 11, the new level.
    board.placeLevels(kNearlyFullBoard);
    manager->moveBlockPuzzle(LEFT);
    ASSERT_EQ(board.getScore(), 2048);
    EXPECT_EQ(manager->getHighestNumLevel(), 11);

    // Runs inside finishBlockPuzzle(), at the moment the score is posted, so it sees what is
    // already settled by then. The payout is a tenth of the score, rounded down: 2048 gives 204.
    services.onPost = [&] {
        EXPECT_EQ(manager->getHighestScore(), 2048);
        EXPECT_EQ(manager->getCoin(), 204);
        EXPECT_EQ(manager->getGameEndCount(), 1);
        EXPECT_FALSE(manager->getPendingAchievements().empty());
    };
    manager->finishBlockPuzzle();
    // Also proves that the checks in onPost ran; without a post they would be passed over in
    // silence.
    EXPECT_EQ(services.calls.back(), "post kobaru_score_ranking 2048");
    EXPECT_EQ(stored("KEY_GAME_HIGHEST_SCORE"), "2048");
    EXPECT_EQ(stored("KEY_GAME_END_COUNT"), "1");
    EXPECT_EQ(stored("KEY_GAME_COIN"), "204");
    // The first finished game (7), then the box: levels 1, 3 and 11 show fried foods, 7 of them (2).
    EXPECT_EQ(manager->getPendingAchievements(), (std::vector<int>{7, 2}));

    // Both pending achievements turn into notices and leave the list, so a later call cannot
    // announce them twice.
    const size_t queued = manager->getQueuedNoticeCount();
    manager->showPendingAchievementNoticeMsg();
    EXPECT_EQ(manager->getQueuedNoticeCount(), queued + 2);
    EXPECT_TRUE(manager->getPendingAchievements().empty());
}

TEST_F(GameManagerTest, ALowScorePaysNothingButCountsAndKeepsTheBestScore) {
    DataManager::getInstance().saveData("KEY_GAME_HIGHEST_SCORE", 5000, true);
    const std::string bestScoreText = engine::UserDefault::getInstance().getStringForKey("KEY_GAME_HIGHEST_SCORE");
    sandbox.restart();
    auto manager = makeManager();
    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    // Two level-1 pairs merge for 4 points each. A tenth of 8 rounds down to 0, so the game pays
    // nothing.
    manager->getBlockPuzzleManager()->placeLevels(Grid{1, 1, 0, 0, 1, 1});
    manager->moveBlockPuzzle(LEFT);
    ASSERT_EQ(manager->getCurrScore(), 8);
    manager->finishBlockPuzzle();
    EXPECT_EQ(manager->getCoin(), 0);
    EXPECT_EQ(manager->getGameEndCount(), 1);
    EXPECT_EQ(manager->getHighestScore(), 5000);
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("KEY_GAME_HIGHEST_SCORE"), bestScoreText);
}

TEST_F(GameManagerTest, AFullBoxUnlocksItsAchievementsAtTheEnd) {
    auto manager = makeManager();
    manager->setSelectedLunchBoxIndex(0);
    manager->setSelectedLunchMatIndex(4);
    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    // Shipped recipe: level 7 is a grain food, level 4 a vegetable, level 2 meat.
    manager->getBlockPuzzleManager()->placeLevels(Grid{7, 4, 7, 4, 4, 7, 4, 7, 7, 4, 7, 4, 4, 7, 4, 2});
    // No cell is 0, so the box is full: level 7 lies in seven cells, level 4 in eight and level 2
    // in one. Finishing judges the board as it lies; no move is needed.
    manager->finishBlockPuzzle();
    // First game (7), a full box without fried or sweet food (0), 8 grain foods in box 0 on cloth 4
    // (3) and 7 vegetables (4).
    EXPECT_EQ(manager->getPendingAchievements(), (std::vector<int>{7, 0, 3, 4}));
}

TEST_F(GameManagerTest, BuyingChargesThePriceAndNeverGoesBelowZero) {
    auto manager = makeManager();
    manager->addCoin(300);
    // The mat's price is at least the 300 coins there are, so the purchase uses them up and the
    // balance stops at 0.
    manager->buyItem(LUNCH_MAT, 4);
    EXPECT_EQ(manager->getCoin(), 0);
    EXPECT_TRUE(manager->getShopManager()->hasBoughtLunchMat(4));

    manager->addCoin(1000);
    // The next four purchases name an index their catalogue does not have. The snapshot shows that
    // not one stored entry changes, which the coin balance alone could not tell.
    const auto before = ModelSandbox::storedEntries();
    manager->buyItem(LUNCH_BOX, 4);
    manager->buyItem(LUNCH_MAT, -1);
    manager->buyItem(PIECE, 33);
    manager->buyItem(TOPPING, 7);
    EXPECT_EQ(manager->getCoin(), 1000);
    EXPECT_EQ(ModelSandbox::storedEntries(), before);

    manager->buyItem(PIECE, 11);
    EXPECT_EQ(manager->getCoin(), 1000 - manager->getPieceManager()->getPieceData(11)->getPrice());
}

TEST_F(GameManagerTest, AchievementRewardsArePaidOnce) {
    auto manager = makeManager();
    manager->getAchievementManager()->unlockWithPlayCount(1);
    const int reward = manager->getAchievementManager()->getAchievement(7)->getAchievementData()->getRewardCoin();
    manager->receiveAchievement(7);
    manager->receiveAchievement(7);
    EXPECT_EQ(manager->getCoin(), reward);
}

TEST_F(GameManagerTest, TheRecipeIsRedrawnOnlyWithTheRandomFlag) {
    auto manager = makeManager();
    manager->addCoin(100000);
    for (const int food : {11, 22, 12, 23}) {
        manager->buyItem(PIECE, food);
    }
    for (int round = 0; round < 20; ++round) {
        manager->shuffleSelectedPiece();
    }
    // Twenty draws without the flag leave levels 1 and 2 on foods 0 and 1, though other foods have
    // been bought.
    EXPECT_EQ(manager->getPieceManager()->getCurrPieceIndex(1), 0);
    EXPECT_EQ(manager->getPieceManager()->getCurrPieceIndex(2), 1);
    manager->setRandomPiece(true);
    bool changed = false;
    // A draw may land on the food already chosen, so one unchanged result means nothing; the loop
    // stops at the first change and gives up after 20 draws.
    for (int round = 0; round < 20 && !changed; ++round) {
        manager->shuffleSelectedPiece();
        changed = manager->getPieceManager()->getCurrPieceIndex(1) != 0;
    }
    EXPECT_TRUE(changed);
}

TEST_F(GameManagerTest, TheRankIsAskedForAfterASubmissionAndKept) {
    auto manager = makeManager();
    // The test plays the service and calls the listener itself. One submitted score leads to
    // exactly one call, the request for the rank.
    services.listener->onGameCenterScoreSubmitted("kobaru_score_ranking", 100, true, false, false);
    EXPECT_EQ(services.calls, std::vector<std::string>{"rank kobaru_score_ranking"});
    services.listener->onGameCenterRankRetrieved("GameCenter_Rank_kobaru_score_ranking", 12);
    EXPECT_EQ(manager->getCurrRank(), 12);
    services.listener->onGameCenterConnectionStatusChanged(1);
    services.listener->onGameCenterScoreRetrieved("kobaru_score_ranking", 2, 2, 999);
    EXPECT_EQ(manager->getCurrRank(), 12);
}

TEST_F(GameManagerTest, EveryValueSurvivesARestart) {
    {
        // The inner block ends this manager before the restart, so the second one can only know
        // what was stored.
        auto manager = makeManager();
        manager->addCoin(777);
        manager->setRandomPiece(true);
        manager->setSelectedLunchBoxIndex(2);
        manager->setSelectedLunchMatIndex(5);
        manager->setHighestNumLevel(6);
        // A lower level is ignored: 6 stays the highest.
        manager->setHighestNumLevel(4);
        manager->buyItem(PIECE, 13);
        manager->getPieceManager()->setSelectedPiece(13, 3);
        manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
        manager->getBlockPuzzleManager()->placeLevels(Grid{5, 5});
        manager->moveBlockPuzzle(LEFT);
        manager->finishBlockPuzzle();
    }
    sandbox.restart();
    auto manager = makeManager();
    // Of the 777 coins food 13 costs 600. The pair of level 5 makes one level-6 piece for 64
    // points, and a tenth of that, rounded down, pays 6.
    EXPECT_EQ(manager->getCoin(), 777 - 600 + 6);
    EXPECT_TRUE(manager->isRandomPiece());
    EXPECT_EQ(manager->getSelectedLunchBoxIndex(), 2);
    EXPECT_EQ(manager->getSelectedLunchMatIndex(), 5);
    EXPECT_EQ(manager->getHighestNumLevel(), 6);
    EXPECT_EQ(manager->getHighestScore(), 64);
    EXPECT_EQ(manager->getGameEndCount(), 1);
    EXPECT_EQ(manager->getPieceManager()->getCurrPieceIndex(3), 13);
    EXPECT_TRUE(manager->getAchievementManager()->getAchievement(7)->isUnlocked());
}

namespace {

// A board view that also draws toppings, as the real one does.
class BoardAndToppingView : public SettlingView, public ToppingListView {
public:
    using SettlingView::SettlingView;
};

} // namespace

TEST_F(GameManagerTest, AGamePlaysThroughTheBoardViewAndItsToppings) {
    auto manager = makeManager();
    std::unique_ptr<BoardAndToppingView> view;
    // The test owns the view, so its topping list can still be read after the board has let it go.
    // A further setup replaces it.
    manager->setBoardViewFactory([&view](BlockPuzzleManager& board, const BoardViewPlacement&) {
        view = std::make_unique<BoardAndToppingView>(board);
        return view.get();
    });
    std::vector<GameStatus> heard;
    manager->setupBlockPuzzle(nullptr, {}, 2000, [&heard](GameStatus status) { heard.push_back(status); });
    manager->startBlockPuzzle();
    EXPECT_EQ(manager->getBlockPuzzleManager()->getPieceCount(), 2);
    EXPECT_GE(manager->getHighestNumLevel(), 1);
    EXPECT_FALSE(manager->canMovePuzzle()) << "the opening pieces are still being put";
    manager->update(1.0f / 60);
    manager->update(1.0f / 60);
    EXPECT_TRUE(manager->canMovePuzzle());

    manager->getBlockToppingManager()->addTopping(2);
    EXPECT_EQ(view->toppings, std::vector<int>{2});
    manager->removeBlockPuzzle();
    EXPECT_TRUE(view->toppings.empty());
    EXPECT_EQ(manager->getBlockPuzzleManager()->getGameStatus(), NONE);
    EXPECT_EQ(heard.front(), READY);

    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    manager->getBlockToppingManager()->addTopping(1);
    manager->reloadData();
    EXPECT_TRUE(view->toppings.empty()) << "a reload takes the board and its toppings down first";
    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    manager->getBlockToppingManager()->addTopping(4);
    EXPECT_EQ(view->toppings, std::vector<int>{4}) << "the factory survives a reload";
}

namespace {

// Owned by the scene graph, as the real board view is: taking it out of its parent releases it.
class SceneOwnedView : public BoardAndToppingView {
public:
    using BoardAndToppingView::BoardAndToppingView;
    // Frees the object in the middle of its own call, so the factory has to use new and nothing
    // may touch the view afterwards.
    void removeFromParent() override { delete this; }
};

} // namespace

TEST_F(GameManagerTest, AfterTheGameIsRemovedNothingReachesItsReleasedView) {
    auto manager = makeManager();
    manager->setBoardViewFactory(
        [](BlockPuzzleManager& board, const BoardViewPlacement&) { return new SceneOwnedView(board); });
    manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    manager->getBlockToppingManager()->addTopping(1);
    manager->removeBlockPuzzle();

    // Back on the title: the topping reset of a later removal and a language reload find no view.
    manager->resetBlockTopping();
    manager->getBlockToppingManager()->setEnabledMovingTopping(true);
    manager->reloadData();
    EXPECT_TRUE(manager->getBlockToppingManager()->getPlacedToppings().empty());
}

TEST_F(GameManagerTest, ReloadingAfterALanguageChangeRenamesTheCatalogues) {
    auto manager = makeManager();
    manager->addCoin(50);
    EXPECT_EQ(manager->getPieceManager()->getPieceData(0)->getName(), "Potato Puffs");
    ASSERT_TRUE(LocaleManager::getInstance().setLanguage(JAPANESE));
    manager->reloadData();
    EXPECT_EQ(manager->getPieceManager()->getPieceData(0)->getName(), "一口ポテト");
    EXPECT_EQ(manager->getToppingManager()->getToppingData(1)->getName(), "パセリ");
    EXPECT_EQ(manager->getAchievementManager()->getAchievement(7)->getAchievementData()->getName(), "はじめてのお弁当");
    EXPECT_EQ(manager->getCoin(), 50);
}

TEST(GameManagerOnBrokenData, AGameAndTheShopStillWork) {
    // The first text does not parse at all; the second does, but lists a single food and has a
    // number where the toppings belong.
    for (const char* text : {"{", "{\"PIECE_DATA\": [[0, 1, 3, [0], 0]], \"TOPPING_DATA\": 7}"}) {
        ModelSandbox sandbox;
        sandbox.useGameData(text);
        auto manager = std::make_unique<GameManager>();
        manager->init();
        std::unique_ptr<SettlingView> view;
        manager->setBoardViewFactory([&view](BlockPuzzleManager& board, const BoardViewPlacement&) {
            view = std::make_unique<SettlingView>(board);
            return view.get();
        });
        manager->setupBlockPuzzle(nullptr, {}, 2000, nullptr);
        manager->startBlockPuzzle();
        // The frame limit keeps a game that does not end from hanging the test; the isEndGame()
        // check below then fails.
        for (int frame = 0; frame < 2000 && !manager->isEndGame(); ++frame) {
            manager->update(1.0f / 60);
            if (manager->canMovePuzzle()) {
                for (const MoveDirection direction : {LEFT, DOWN, RIGHT, UP}) {
                    // Used as a trial: moveBlockPuzzle() follows with the same direction, and only
                    // where this call said yes. One move a frame is enough, as the board then has
                    // to settle again.
                    if (manager->getBlockPuzzleManager()->move(direction, true)) {
                        manager->moveBlockPuzzle(direction);
                        break;
                    }
                }
            }
        }
        manager->finishBlockPuzzle();
        manager->buyItem(PIECE, 20);
        manager->buyItem(TOPPING, 6);
        manager->getBlockToppingManager()->addTopping(6);
        EXPECT_TRUE(manager->isEndGame()) << text;
        EXPECT_GE(manager->getHighestNumLevel(), 2) << text;
        EXPECT_EQ(manager->getGameEndCount(), 1) << text;
        EXPECT_TRUE(manager->getPieceManager()->hasBoughtPiece(20)) << text;
        EXPECT_TRUE(manager->getToppingManager()->hasBoughtTopping(6)) << text;
        EXPECT_EQ(manager->getBlockToppingManager()->getPlacedToppings(), std::vector<int>{6}) << text;
        // The view is declared after the manager and so destroyed before it; the game is taken
        // down while both exist.
        manager->removeBlockPuzzle();
    }
}

TEST(GameManagerOnBrokenData, OneLoadLogsEachProblemOnce) {
    struct Case {
        const char* text;
        int lines;
    };
    // Text that cannot be parsed counts as one problem. The third text parses, so the faults in
    // its tables are reported separately and give three lines.
    for (const Case c : {Case{"", 1}, {"{", 1}, {"{\"PIECE_DATA\": [], \"ACHIEVEMENT_DATA\": {}}", 3}}) {
        ModelSandbox sandbox;
        sandbox.useGameData(c.text);
        int lines = 0;
        engine::Log::setSink(
            [&lines](engine::Log::Level, const std::string& tag, const std::string&) { lines += tag == "GameData"; });
        GameManager manager;
        manager.init();
        // The sink refers to the local counter, so it is taken out before that goes out of scope.
        engine::Log::setSink({});
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}
