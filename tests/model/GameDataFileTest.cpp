/*
 * Tests how game data is read from JSON, first with handwritten texts and then with the shipped
 * file. The handwritten cases start from generated good rows, damage one spot, and expect a
 * placeholder there while the neighbours keep their values. The second half reads the shipped text
 * once per test and checks it both as raw JSON and as parsed entries. Raw checks are needed
 * because the reader forgives surplus and missing elements, which would hide a wrong length.
 */
#include "model/GameDataFile.h"
#include "model/GameConstant.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace GameConstant;
using Entry = GameDataFile::Entry;

namespace {

// Counts the log lines while a test runs, so that "logged once" can be checked.
class LogCounter {
public:
    // The sink holds a pointer to this object, so it must not stay installed after the counter is
    // gone.
    LogCounter() {
        engine::Log::setSink([this](engine::Log::Level, const std::string&, const std::string&) { ++lines; });
    }
    // An empty sink replaces the one that points here, so later log lines cannot reach a destroyed
    // counter.
    ~LogCounter() { engine::Log::setSink({}); }
    int lines = 0;
};

// Joins the rows with commas but adds no outer brackets, so that callers can put rows before or
// after them. The price is ten times the position, which lets a test see that a value came from
// the right row: row 5 is [5,1,3,[1,2],50].
std::string pieceRows(int count) {
    std::string rows;
    for (int j = 0; j < count; ++j) {
        rows += (j ? "," : "") + std::string("[") + std::to_string(j) + ",1,3,[1,2]," + std::to_string(10 * j) + "]";
    }
    return rows;
}

// A placeholder is marked invalid, still carries its own position in field 0, and gives an empty
// list for the fields after it.
bool isPlaceholder(const Entry& entry, int position) {
    if (entry.valid || entry.integer(0) != position) {
        return false;
    }
    for (size_t field = 1; field < entry.fields.size(); ++field) {
        if (!entry.list(field).empty()) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(GameDataFile, WellFormedEntriesAreReadByPositionAndExtraElementsIgnored) {
    // The 34th food and the eighth element of the first topping, 77, are surplus. The toppings
    // stop after two rows, which leaves positions 2 to 6 to be filled.
    const GameDataFile file("{\"PIECE_DATA\":[" + pieceRows(33) + ",[99,1,1,[],1]]," +
                            "\"TOPPING_DATA\":[[0,300,5,2,1,64,0,77],[1,0,1,1,1,0,0]]}");
    ASSERT_TRUE(file.isParsed());
    const std::vector<Entry> pieces = file.pieces();
    ASSERT_EQ(pieces.size(), 33u);
    EXPECT_TRUE(pieces[32].valid);
    EXPECT_EQ(pieces[32].integer(GameDataFile::PIECE_PRICE), 320);
    EXPECT_EQ(pieces[5].list(GameDataFile::PIECE_KINDS), (std::vector<int>{1, 2}));

    const std::vector<Entry> toppings = file.toppings();
    // The result has the full catalogue length although the text holds two rows, so code that
    // indexes by position stays within bounds.
    ASSERT_EQ(toppings.size(), 7u);
    EXPECT_TRUE(toppings[0].valid);
    EXPECT_EQ(toppings[0].integer(GameDataFile::TOPPING_X), 64);
    EXPECT_TRUE(isPlaceholder(toppings[2], 2));
    EXPECT_TRUE(isPlaceholder(toppings[6], 6));
}

TEST(GameDataFile, MalformedEntriesBecomePlaceholdersAndTheRestKeepTheirValues) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> placeholders; // positions among the 33 foods
    };
    const std::string good = pieceRows(33);
    // Cuts off row 0 and the comma behind it, so that each case can put its own first row in front
    // and rows 1 to 32 keep their positions.
    const std::string tail = pieceRows(33).substr(pieceRows(1).size() + 1);
    std::vector<int> all(33);
    for (int j = 0; j < 33; ++j) {
        all[j] = j;
    }
    // The first five cases lose the whole section, so all 33 positions become placeholders. The
    // others damage one position: 32 rows leave the last one missing, 1.0 is not accepted as an
    // integer, and 4294967296 is 2 to the power of 32 and does not fit an int.
    const Case cases[] = {
        {"unparsable", "{\"PIECE_DATA\": [", all},
        {"not an object", "[1, 2]", all},
        {"empty text", "", all},
        {"section missing", "{\"TOPPING_DATA\": []}", all},
        {"section not an array", "{\"PIECE_DATA\": 5}", all},
        {"32 entries", "{\"PIECE_DATA\":[" + pieceRows(32) + "]}", {32}},
        {"string price", "{\"PIECE_DATA\":[[0,1,3,[1],\"100\"]," + tail + "]}", {0}},
        {"kinds as a number", "{\"PIECE_DATA\":[[0,1,3,4,100]," + tail + "]}", {0}},
        {"kind not an integer", "{\"PIECE_DATA\":[[0,1,3,[1,\"x\"],100]," + tail + "]}", {0}},
        {"real number", "{\"PIECE_DATA\":[[0,1.0,3,[1],100]," + tail + "]}", {0}},
        {"too big for 32 bits", "{\"PIECE_DATA\":[[0,1,3,[1],4294967296]," + tail + "]}", {0}},
        {"short entry", "{\"PIECE_DATA\":[[0,1,3,[1]]," + tail + "]}", {0}},
        {"entry not an array", "{\"PIECE_DATA\":[{}," + tail + "]}", {0}},
    };
    for (const Case& c : cases) {
        // Installed before the text is parsed, so that messages from parsing and from building the
        // entries are both counted.
        LogCounter log;
        const std::vector<Entry> pieces = GameDataFile(c.text).pieces();
        ASSERT_EQ(pieces.size(), 33u) << c.name;
        for (int j = 0; j < 33; ++j) {
            const bool expectPlaceholder =
                std::find(c.placeholders.begin(), c.placeholders.end(), j) != c.placeholders.end();
            if (expectPlaceholder) {
                EXPECT_TRUE(isPlaceholder(pieces[j], j)) << c.name << " entry " << j;
            } else {
                EXPECT_TRUE(pieces[j].valid) << c.name << " entry " << j;
                EXPECT_EQ(pieces[j].integer(GameDataFile::PIECE_PRICE), 10 * j) << c.name;
            }
        }
        // One fault gives at most one line, even when it turns 33 entries into placeholders.
        EXPECT_LE(log.lines, 1) << c.name;
    }
}

// The shipped file binds the catalogue, the shop and the achievements; these are its design rules.
class ShippedGameData : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoots({std::string(KOBARU_SOURCE_DIR) + "/assets"});
        // The raw text is kept rather than a parsed object, because the first test inspects the
        // JSON itself.
        text = engine::FileUtils::getInstance().getStringFromFile(GameDataFile::PATH);
    }

    // Entries are read by position, so a row pasted in the wrong place would pass unnoticed if its
    // stored index were not compared.
    static void expectAllValid(const std::vector<Entry>& entries) {
        for (size_t j = 0; j < entries.size(); ++j) {
            EXPECT_TRUE(entries[j].valid) << "entry " << j;
            EXPECT_EQ(entries[j].integer(0), static_cast<int>(j)) << "index must equal the position";
        }
    }

    std::string text;
    FreshProcessState freshState;
};

TEST_F(ShippedGameData, IsStrictJsonWithSectionsOfExactLength) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{') << "no byte order mark";
    rapidjson::Document document;
    // The default parse flags accept neither comments nor trailing commas.
    document.Parse(text.c_str());
    ASSERT_FALSE(document.HasParseError());
    // The width is the number of elements in one row of the section.
    const struct {
        const char* name;
        unsigned count;
        unsigned width;
    } sections[] = {{"PIECE_DATA", 33, 5}, {"TOPPING_DATA", 7, 7}, {"ACHIEVEMENT_DATA", 11, 4}};
    for (const auto& section : sections) {
        ASSERT_TRUE(document[section.name].IsArray()) << section.name;
        EXPECT_EQ(document[section.name].Size(), section.count) << section.name;
        for (const rapidjson::Value& entry : document[section.name].GetArray()) {
            EXPECT_EQ(entry.Size(), section.width) << section.name;
        }
    }
}

TEST_F(ShippedGameData, FoodsGiveEveryLevelThreeFoodsOneOfThemFree) {
    const std::vector<Entry> pieces = GameDataFile(text).pieces();
    expectAllValid(pieces);
    // Levels start at 1, so slot 0 stays unused.
    std::vector<int> foodsPerLevel(RECIPE_LEVEL_COUNT + 1, 0);
    for (int j = 0; j < PIECE_DATA_COUNT; ++j) {
        const int level = pieces[j].integer(GameDataFile::PIECE_LEVEL);
        const int price = pieces[j].integer(GameDataFile::PIECE_PRICE);
        // These two stop the test before a bad level could index outside foodsPerLevel.
        ASSERT_GE(level, 1);
        ASSERT_LE(level, RECIPE_LEVEL_COUNT);
        ++foodsPerLevel[level];
        // The first foods, one per level, are the free starting set. The remaining ones must cost
        // something and bring each level up to three.
        if (j < RECIPE_LEVEL_COUNT) {
            EXPECT_EQ(level, j + 1) << "a fresh install shows food j for level j + 1";
            EXPECT_EQ(price, 0) << "food " << j << " must be owned from the start";
        } else {
            EXPECT_GT(price, 0) << "food " << j << ": only one free food per level";
        }
        const int imageCount = pieces[j].integer(GameDataFile::PIECE_IMAGE_COUNT);
        EXPECT_GE(imageCount, 3) << "food " << j;
        EXPECT_LE(imageCount, 5) << "food " << j;
    }
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(foodsPerLevel[level], 3) << "level " << level;
    }
}

TEST_F(ShippedGameData, FoodKindsMakeEveryLunchBoxAchievementReachable) {
    const std::vector<Entry> pieces = GameDataFile(text).pieces();
    // Holds levels rather than foods, because two foods of the same level add nothing to the
    // number of levels that can show a kind.
    std::vector<std::set<int>> levelsOfKind(PIECE_TYPE_COUNT);
    std::set<int> levelsWithLightFood; // a food with neither kind 0 nor kind 5
    for (const Entry& piece : pieces) {
        const std::vector<int>& kinds = piece.list(GameDataFile::PIECE_KINDS);
        const int level = piece.integer(GameDataFile::PIECE_LEVEL);
        EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()).size(), kinds.size()) << "a repeated kind counts twice";
        for (const int kind : kinds) {
            ASSERT_GE(kind, 0);
            ASSERT_LT(kind, PIECE_TYPE_COUNT);
            levelsOfKind[kind].insert(level);
        }
        if (std::count(kinds.begin(), kinds.end(), 0) == 0 && std::count(kinds.begin(), kinds.end(), 5) == 0) {
            levelsWithLightFood.insert(level);
        }
    }
    // With such a food at each level, a recipe can leave out kinds 0 and 5 whatever levels lie on
    // the board.
    EXPECT_EQ(levelsWithLightFood.size(), static_cast<size_t>(RECIPE_LEVEL_COUNT));
    struct KindRule {
        int kind;
        size_t minLevels;
    };
    // Kind 5 has no minimum here; the check above deals with foods that lack it. The first element
    // names its type so that the type of the list can be deduced.
    for (const KindRule rule : {KindRule{0, 6}, {1, 7}, {2, 6}, {3, 6}, {4, 7}, {6, 6}}) {
        const std::set<int>& levels = levelsOfKind[rule.kind];
        EXPECT_GE(levels.size(), rule.minLevels) << "kind " << rule.kind;
        EXPECT_TRUE(levels.count(1) || levels.count(2) || levels.count(3)) << "kind " << rule.kind << " low levels";
    }
    // Stricter than the loop, which is content with one of the three low levels.
    EXPECT_TRUE(levelsOfKind[1].count(1) && levelsOfKind[1].count(2) && levelsOfKind[1].count(3));
}

TEST_F(ShippedGameData, ToppingsFitTheGridAndTwoAreFree) {
    const std::vector<Entry> toppings = GameDataFile(text).toppings();
    expectAllValid(toppings);
    int free = 0;
    for (const Entry& topping : toppings) {
        const int width = topping.integer(GameDataFile::TOPPING_WIDTH);
        const int height = topping.integer(GameDataFile::TOPPING_HEIGHT);
        const int price = topping.integer(GameDataFile::TOPPING_PRICE);
        EXPECT_GE(price, 0);
        // The comparison adds 1 for a free topping and 0 otherwise.
        free += price == 0;
        EXPECT_TRUE(width == 1 || width == 2) << "a new topping is put at (2, 2) unchecked";
        EXPECT_TRUE(height == 1 || height == 2);
        EXPECT_GE(topping.integer(GameDataFile::TOPPING_PLACE_ORDER), 1) << "stays inside its row's band";
        EXPECT_LE(topping.integer(GameDataFile::TOPPING_PLACE_ORDER), 9);
        // A topping one cell wide has offset 0, one of two cells has 64.
        EXPECT_EQ(topping.integer(GameDataFile::TOPPING_X), 64 * (width - 1)) << "centred over its cells";
        EXPECT_EQ(topping.integer(GameDataFile::TOPPING_Y), 0);
    }
    EXPECT_GE(free, 2);
}

TEST_F(ShippedGameData, AchievementsPayAndPlayCountsAreDistinctAndRising) {
    const std::vector<Entry> achievements = GameDataFile(text).achievements();
    expectAllValid(achievements);
    int previousCount = 0;
    for (int j = 0; j < ACHIEVEMENT_COUNT; ++j) {
        const Entry& achievement = achievements[j];
        EXPECT_GT(achievement.integer(GameDataFile::ACHIEVEMENT_REWARD), 0) << j;
        const int type = achievement.integer(GameDataFile::ACHIEVEMENT_TYPE);
        const int value = achievement.integer(GameDataFile::ACHIEVEMENT_VALUE);
        // Positions 0 to 6 have box rules and use no number, so their value must be 0; play counts
        // begin at 7.
        if (j < 7) {
            EXPECT_NE(type, PLAY_COUNT) << "lunch-box achievement " << j;
            EXPECT_EQ(value, 0) << j;
        } else {
            EXPECT_EQ(type, PLAY_COUNT) << j;
            // Starting from 0, counts such as 1, 5, 5 would fail at the second 5.
            EXPECT_GT(value, previousCount) << "distinct, rising and at least 1: " << j;
            previousCount = value;
        }
    }
}
