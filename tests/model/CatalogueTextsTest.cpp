/*
 * Holds the localized texts against the game data and against the room they are drawn in. Each
 * test walks kLanguages, parses that language's file and reads element 1 of the rows, taking row j
 * of a table to describe entry j of the data. Tags found in a text become a set of kind numbers,
 * which is compared with the kinds of the food or with kBentoRules. The last test wraps each text
 * in a label and compares its height with the area.
 */
#include "model/GameConstant.h"
#include "model/GameDataFile.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Ref.h"
#include "support/FreshProcessState.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

using namespace GameConstant;

namespace {

// The words the kinds have in each language, as the food descriptions tag them.
struct Language {
    const char* file;
    // The index is the kind number used in the game data, so the order matters: 0 is the fried
    // tag, 6 the seafood tag.
    std::array<const char*, PIECE_TYPE_COUNT> kindTags;
};

const Language kLanguages[] = {
    {"localized_en.json", {"[Fried]", "[Vegetable]", "[Staple]", "[Meat]", "[Egg]", "[Sweet]", "[Seafood]"}},
    {"localized_ja.json", {"【揚げ物】", "【野菜】", "【主食】", "【肉】", "【卵】", "【スイーツ】", "【海の幸】"}},
    {"localized_zh.json", {"【炸物】", "【蔬菜】", "【主食】", "【肉類】", "【蛋類】", "【甜點】", "【海鮮】"}},
    {"localized_sh.json", {"【炸物】", "【蔬菜】", "【主食】", "【肉类】", "【蛋类】", "【甜点】", "【海鲜】"}},
};

// The kinds each lunch-box achievement's rule is about, and the number it asks for.
struct BentoRule {
    std::set<int> kinds;
    const char* count;
};
// Row j belongs to achievement j. The first row asks that text 0 tags kinds 0 and 5, no others,
// and contains a 3.
const BentoRule kBentoRules[] = {{{0, 5}, "3"}, {{6}, "5"}, {{0}, "6"}, {{2}, "5"}, {{1}, "7"}, {{3}, "5"}, {{4}, "7"}};

// Tags are matched with their brackets, so the bare word in a sentence does not count, and a
// repeated tag counts once.
std::set<int> tagsIn(const std::string& text, const Language& language) {
    std::set<int> kinds;
    for (int kind = 0; kind < PIECE_TYPE_COUNT; ++kind) {
        if (text.find(language.kindTags[kind]) != std::string::npos) {
            kinds.insert(kind);
        }
    }
    return kinds;
}

class CatalogueTexts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoots({std::string(KOBARU_SOURCE_DIR) + "/assets"});
        data = std::make_unique<GameDataFile>(GameDataFile::load());
    }
    static rapidjson::Document texts(const Language& language) {
        rapidjson::Document document;
        // A failed parse throws nothing; the document is then null, not an object, which the
        // IsObject() checks report.
        document.Parse(engine::FileUtils::getInstance().getStringFromFile(language.file).c_str());
        return document;
    }

    std::unique_ptr<GameDataFile> data;
    FreshProcessState freshState;
};

} // namespace

TEST_F(CatalogueTexts, EveryFoodDescriptionNamesExactlyTheKindsTheFoodCarries) {
    const std::vector<GameDataFile::Entry> pieces = data->pieces();
    for (const Language& language : kLanguages) {
        const rapidjson::Document document = texts(language);
        ASSERT_TRUE(document.IsObject()) << language.file;
        const rapidjson::Value& rows = document["PIECE_INFORM"];
        for (int j = 0; j < PIECE_DATA_COUNT; ++j) {
            const std::vector<int>& kinds = pieces[j].list(GameDataFile::PIECE_KINDS);
            // Sets are compared, so order is free while one tag too many fails just like one too
            // few.
            EXPECT_EQ(tagsIn(rows[j][1].GetString(), language), std::set<int>(kinds.begin(), kinds.end()))
                << language.file << " food " << j;
        }
    }
}

TEST_F(CatalogueTexts, AchievementDescriptionsStateTheirRules) {
    const std::vector<GameDataFile::Entry> achievements = data->achievements();
    for (const Language& language : kLanguages) {
        const rapidjson::Document document = texts(language);
        const rapidjson::Value& rows = document["ACHIEVEMENT_INFORM"];
        for (int j = 0; j < ACHIEVEMENT_COUNT; ++j) {
            const std::string description = rows[j][1].GetString();
            // kBentoRules has seven rows, so only achievements 0 to 6 may index it.
            if (j < 7) {
                EXPECT_EQ(tagsIn(description, language), kBentoRules[j].kinds) << language.file << " " << j;
                EXPECT_NE(description.find(kBentoRules[j].count), std::string::npos) << language.file << " " << j;
                continue;
            }
            const int games = achievements[j].integer(GameDataFile::ACHIEVEMENT_VALUE);
            // A text for a single game may say so without the digit.
            if (games > 1) {
                EXPECT_NE(description.find(std::to_string(games)), std::string::npos) << language.file << " " << j;
            }
        }
    }
}

// The pages draw descriptions into fixed areas that do not shrink. Widths come from the headless
// metrics (half an em per ASCII character, a full em otherwise); lines are spaced 1.4 em apart, close
// to the spacing of the CJK text fonts, so a text that needs one line more than its area holds fails.
TEST_F(CatalogueTexts, DescriptionsFitTheAreasThePagesDrawThemIn) {
    struct Area {
        const char* key;
        float width;
        float height;
        float fontSize;
    };
    // Each area holds two lines: at size 18 a line takes 25.2, so two need 50.4 of 75 and three
    // need 75.6; at size 16 two need 44.8 of 45.
    const Area areas[] = {
        {"PIECE_INFORM", 420, 75, 18},
        {"TOPPING_INFORM", 240, 45, 15},
        {"TOPPING_INFORM", 260, 45, 16},
        {"ACHIEVEMENT_INFORM", 230, 50, 16},
    };
    for (const Language& language : kLanguages) {
        const rapidjson::Document document = texts(language);
        ASSERT_TRUE(document.IsObject()) << language.file;
        for (const Area& area : areas) {
            for (const auto& row : document[area.key].GetArray()) {
                const std::string description = row[1].GetString();
                auto* label = engine::Label::createWithTTF(description, "fonts/HiraProW3.otf", area.fontSize,
                                                           {area.width, area.height});
                label->setLineHeight(area.fontSize * 1.4f);
                EXPECT_LE(static_cast<float>(label->getLines().size()) * label->getLineHeight(), area.height)
                    << language.file << " " << area.key << " at " << area.fontSize << ": " << description;
            }
        }
    }
    // No frame loop runs here to empty the pool, so the labels are released by hand.
    engine::AutoreleasePool::getInstance().drain();
}
