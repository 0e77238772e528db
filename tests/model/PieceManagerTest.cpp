/*
 * Checks how PieceManager picks the food shown for a level and how it keeps owned foods, choices
 * and counts of kinds. A second manager built after sandbox.restart() can know only what reached
 * the settings file, which is how storage is tested. Tests that need other foods than the shipped
 * ones put their game data in place before they build a manager. Food indices run from 0 to 32 and
 * recipe levels from 1 to 11, and several checks sit just past those ends.
 */
#include "model/PieceManager.h"

#include "ModelSandbox.h"

#include "engine/core/FileLayer.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace GameConstant;

namespace {

class PieceManagerTest : public ::testing::Test {
protected:
    ModelSandbox sandbox;
};

// 33 valid foods: food j has level j % 11 + 1, price 0 for the first eleven, kinds [2, 9, -1] on food 2.
std::string gameDataWithOddKinds() {
    // Food 2 becomes [2,3,3,[2, 9, -1],0], and food 13, with 13 % 11 + 1 = 3, becomes
    // [13,3,3,[],100]. A test below searches for food 2's row as exact text, so a change of layout
    // here, even of a space, has to be made there too.
    std::string rows;
    for (int j = 0; j < PIECE_DATA_COUNT; ++j) {
        const std::string kinds = j == 2 ? "[2, 9, -1]" : "[]";
        rows += (j ? "," : "") + std::string("[") + std::to_string(j) + "," + std::to_string(j % 11 + 1) + ",3," +
                kinds + "," + (j < 11 ? "0" : "100") + "]";
    }
    return "{\"PIECE_DATA\": [" + rows + "]}";
}

// The real file system, counting the settings file's completed replacements.
class CountingFileLayer : public engine::FileLayer {
public:
    ReadResult read(const std::string& path, std::string& contents) override { return real().read(path, contents); }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        return real().writeSynced(path, bytes);
    }
    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        return real().createSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override {
        // A settings write puts its new file in place with one rename, so counting renames counts
        // writes; the other calls pass straight through.
        ++replacements;
        return real().rename(from, to);
    }
    bool syncDirectory(const std::string& directory) override { return real().syncDirectory(directory); }
    bool remove(const std::string& path) override { return real().remove(path); }

    int replacements = 0;

private:
    static FileLayer& real() { return FileLayer::system(); }
};

} // namespace

TEST_F(PieceManagerTest, FreshInstallShowsFoodLevelMinusOneAndOffersNoChoice) {
    PieceManager pieces;
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(pieces.getCurrPieceIndex(level), level - 1);
        EXPECT_EQ(pieces.getPieceDataByLevel(level)->getLevel(), level);
        // With true the list holds only owned foods, here the free one; with false it holds every
        // food of the level.
        EXPECT_EQ(pieces.getPieceIndexList(level, true), std::vector<int>{level - 1});
    }
    EXPECT_EQ(pieces.getCurrPieceIndex(15), 10) << "above 11 shows the level-11 food";
    EXPECT_EQ(pieces.getCurrPieceIndex(0), 0) << "below 1 shows the level-1 food";
    EXPECT_EQ(pieces.getCurrPieceIndex(-3), 0);
    EXPECT_FALSE(pieces.haveBoughtPiece());
    EXPECT_EQ(pieces.getPieceIndexList(3, false), (std::vector<int>{2, 13, 24}));

    pieces.shuffleSelectedPiece();
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(pieces.getCurrPieceIndex(level), level - 1);
    }
}

TEST_F(PieceManagerTest, BuyingASecondFoodOffersTheChoiceAndSurvivesARestart) {
    {
        PieceManager pieces;
        EXPECT_EQ(pieces.buy(13), pieces.getPieceData(13)->getPrice());
        EXPECT_GT(pieces.getPieceData(13)->getPrice(), 0);
        EXPECT_TRUE(pieces.haveBoughtPiece());
        EXPECT_EQ(pieces.getPieceIndexList(3, true), (std::vector<int>{2, 13}));
        std::set<int> drawn;
        // Forty rounds give both owned foods ample chance to come up, and the set also shows that
        // food 24, which is not owned, was not drawn.
        for (int round = 0; round < 40; ++round) {
            pieces.shuffleSelectedPiece();
            drawn.insert(pieces.getCurrPieceIndex(3));
            EXPECT_EQ(pieces.getCurrPieceIndex(4), 3) << "a level with one owned food keeps it";
        }
        EXPECT_EQ(drawn, (std::set<int>{2, 13}));
        pieces.setSelectedPiece(13, 3);
    }
    sandbox.restart();
    PieceManager again;
    EXPECT_TRUE(again.hasBoughtPiece(13));
    EXPECT_FALSE(again.hasBoughtPiece(24));
    EXPECT_TRUE(again.haveBoughtPiece());
    EXPECT_EQ(again.getCurrPieceIndex(3), 13);
}

TEST_F(PieceManagerTest, BuyingTheOnlyFoodOfALevelWithoutAFreeOneOffersTheChoice) {
    // As the shipped file, but level 3 has no free food: food 2 costs 100 too.
    std::string data = gameDataWithOddKinds();
    const std::string freeFood2 = "[2,3,3,[2, 9, -1],0]";
    ASSERT_NE(data.find(freeFood2), std::string::npos);
    data.replace(data.find(freeFood2), freeFood2.size(), "[2,3,3,[],100]");
    sandbox.useGameData(data);
    PieceManager pieces;
    ASSERT_TRUE(pieces.getPieceIndexList(3, true).empty());
    ASSERT_FALSE(pieces.haveBoughtPiece());
    EXPECT_EQ(pieces.buy(13), 100);
    // One owned food is enough: the answer follows from the purchase, not from having two foods to
    // pick from.
    EXPECT_TRUE(pieces.haveBoughtPiece());
}

TEST_F(PieceManagerTest, StoredSelectionsThatDoNotFitTheirLevelFallBackToTheDefault) {
    DataManager& store = DataManager::getInstance();
    // Slot n belongs to level n + 1. Index 40 is past the last food, 32, while 14 has level 14 %
    // 11 + 1 = 4 and so fits slot 3. Nothing here bought food 14, so its selection is kept on
    // range and level alone.
    store.saveData("KEY_GAME_SELECT_PIECE_0", 40, true);
    store.saveData("KEY_GAME_SELECT_PIECE_1", -1, true);
    store.saveData("KEY_GAME_SELECT_PIECE_2", 4, true);  // a level-5 food in the level-3 slot
    store.saveData("KEY_GAME_SELECT_PIECE_3", 14, true); // a level-4 food: kept
    sandbox.restart();
    PieceManager pieces;
    EXPECT_EQ(pieces.getCurrPieceIndex(1), 0);
    EXPECT_EQ(pieces.getCurrPieceIndex(2), 1);
    EXPECT_EQ(pieces.getCurrPieceIndex(3), 2);
    EXPECT_EQ(pieces.getCurrPieceIndex(4), 14);
}

TEST_F(PieceManagerTest, IndicesOutOfRangeOrOfAnotherLevelChangeNothingAndGiveSafeRecords) {
    PieceManager pieces;
    // Taken after the manager is built, so that anything written while it is made is not put down
    // to the calls below.
    const auto before = ModelSandbox::storedEntries();
    EXPECT_EQ(pieces.buy(33), 0);
    EXPECT_EQ(pieces.buy(-1), 0);
    pieces.setSelectedPiece(5, 12);
    pieces.setSelectedPiece(5, 0);
    pieces.setSelectedPiece(33, 3);
    pieces.setSelectedPiece(4, 3); // a level-5 food
    EXPECT_EQ(ModelSandbox::storedEntries(), before);
    EXPECT_EQ(pieces.getCurrPieceIndex(3), 2);
    EXPECT_EQ(pieces.getCurrPieceIndex(11), 10);
    EXPECT_FALSE(pieces.hasBoughtPiece(33));
    EXPECT_FALSE(pieces.hasBoughtPiece(-1));
    // An index out of range gives an empty record instead of null, so a caller reads a price of 0
    // and no kinds.
    ASSERT_NE(pieces.getPieceData(33), nullptr);
    ASSERT_NE(pieces.getPieceData(-1), nullptr);
    EXPECT_EQ(pieces.getPieceData(33)->getPrice(), 0);
    EXPECT_TRUE(pieces.getPieceData(33)->getPieceTypeList().empty());
}

TEST_F(PieceManagerTest, KindCountsFollowTheRecipeAndCountHighLevelsAsLevelEleven) {
    PieceManager pieces;
    PieceManager::KindCounts counts{};
    // The shipped level-11 food carries kinds 0 and 3; the level-1 food kind 0.
    pieces.getPieceTypeCountArray({12, 13, 1}, counts);
    // Levels 12 and 13 both count as 11 and each add one to kinds 0 and 3; level 1 adds one more
    // to kind 0. That makes 1 + 1 + 1 = 3 for kind 0 and 1 + 1 = 2 for kind 3.
    EXPECT_EQ(counts, (PieceManager::KindCounts{3, 0, 0, 2, 0, 0, 0}));
}

TEST_F(PieceManagerTest, KindsOutsideTheSevenAreKeptButNotCounted) {
    sandbox.useGameData(gameDataWithOddKinds());
    PieceManager pieces;
    const std::vector<PieceType> kinds = pieces.getPieceData(2)->getPieceTypeList();
    EXPECT_EQ(kinds.size(), 3u);
    PieceManager::KindCounts counts{};
    // Level 3 given twice counts food 2 twice, so kind 2 gets 2. Kinds 9 and -1 have no slot among
    // the seven and must not touch the array.
    pieces.getPieceTypeCountArray({3, 3}, counts);
    EXPECT_EQ(counts, (PieceManager::KindCounts{0, 0, 2, 0, 0, 0, 0}));
}

TEST_F(PieceManagerTest, AMissingDataFileStillGivesEveryFoodARecord) {
    sandbox.useGameData("not json");
    PieceManager pieces;
    for (int index = 0; index < PIECE_DATA_COUNT; ++index) {
        ASSERT_NE(pieces.getPieceData(index), nullptr);
        EXPECT_EQ(pieces.getPieceData(index)->getIndex(), index);
    }
    for (int level = -1; level <= 14; ++level) {
        ASSERT_NE(pieces.getPieceDataByLevel(level), nullptr);
    }
    PieceManager::KindCounts counts{};
    pieces.getPieceTypeCountArray({1, 2, 12}, counts);
    EXPECT_EQ(counts, PieceManager::KindCounts{});
}

TEST_F(PieceManagerTest, ADrawOfSeveralLevelsIsOneWriteThatARestartKeeps) {
    CountingFileLayer files;
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setFileLayer(&files);
    // Writes happen on this thread, so the count is final when the draw returns.
    settings.setBackgroundWrites(false);
    // One slot more than there are levels, so a level is its own index and slot 0 stays unused.
    std::array<int, RECIPE_LEVEL_COUNT + 1> drawn{};
    {
        PieceManager pieces;
        for (const int second : {13, 14, 15, 16}) { // a second food on levels 3 to 6
            pieces.buy(second);
        }
        // The four purchases wrote to the file too, and only the draw is to be counted.
        files.replacements = 0;
        pieces.shuffleSelectedPiece();
        EXPECT_EQ(files.replacements, 1) << "every level's choice lands in the same write";
        for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
            drawn[level] = pieces.getCurrPieceIndex(level);
        }
    }
    sandbox.restart();
    const PieceManager again;
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(again.getCurrPieceIndex(level), drawn[level]) << "level " << level;
    }
    // The settings object outlives this test while the layer is a local, so the pointer has to be
    // taken back before the layer dies.
    settings.setFileLayer(nullptr);
}
