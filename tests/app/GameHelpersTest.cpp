/*
 * Checks the hub's helpers that turn plain values into text, lists, fonts and screen sizes. The
 * number and list tests call static functions without any setup. Tests that depend on the clock,
 * device language, game language or frame size build a HubSandbox first, which replaces those
 * sources for its own lifetime. The screen tests must also create the hub before they read
 * anything, because the metrics are filled in at its construction.
 */
#include "HubSandbox.h"

#include "app/Game.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(GameHelpers, NumberWithGroupSeparators) {
    struct Case {
        uint64_t value;
        int groupSize;
        const char* separator;
        const char* expected;
    };
    // Groups are counted from the right, so size 4 splits 1234567 into 123 and 4567. A full
    // leading group gets no separator before it (123,456), and size 0 turns grouping off. The last
    // row needs the whole unsigned 64-bit range.
    const Case cases[] = {
        {0, 3, ",", "0"},
        {999, 3, ",", "999"},
        {1000, 3, ",", "1,000"},
        {1234567, 3, ",", "1,234,567"},
        {123456, 3, ",", "123,456"},
        {1234567, 4, " ", "123 4567"},
        {1234567, 0, ",", "1234567"},
        {1234, 1, ".", "1.2.3.4"},
        {UINT64_MAX, 3, ",", "18,446,744,073,709,551,615"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::getNumToCommaString(c.value, c.groupSize, c.separator), c.expected) << c.value;
    }
}

TEST(GameHelpers, DelimitedListsKeepEmptyPieces) {
    using List = std::vector<std::string>;
    // Empty text gives no pieces at all, but in other text n separators give n + 1 pieces, so a
    // lone ";" gives two empty ones.
    EXPECT_EQ(Game::getDelimitedStringList("", ";"), List{});
    EXPECT_EQ(Game::getDelimitedStringList(";", ";"), (List{"", ""}));
    EXPECT_EQ(Game::getDelimitedStringList("a;b;", ";"), (List{"a", "b", ""}));
    EXPECT_EQ(Game::getDelimitedStringList("1,2,3", ","), (List{"1", "2", "3"}));
    // The separator is matched as a whole; splitting on each colon would leave an empty piece
    // between a and b.
    EXPECT_EQ(Game::getDelimitedStringList("a::b", "::"), (List{"a", "b"}));
}

TEST(GameHelpers, DelimitedIntegers) {
    using Ints = std::vector<int>;
    EXPECT_EQ(Game::getDelimitedIntList("", ","), Ints{});
    EXPECT_EQ(Game::getDelimitedIntList("3,-1,20", ","), (Ints{3, -1, 20}));
    // A piece without a leading number still takes its place as 0, and 7y keeps its leading 7, so
    // positions in the list stay aligned with the text.
    EXPECT_EQ(Game::getDelimitedIntList("x,,7y", ","), (Ints{0, 0, 7}));
    // Values beyond int stop at its limits instead of wrapping.
    EXPECT_EQ(Game::getDelimitedIntList("99999999999,-99999999999", ","), (Ints{INT_MAX, INT_MIN}));
    EXPECT_EQ(Game::getStringFromIntList({3, -1, 20}, ";"), "3;-1;20");
    EXPECT_EQ(Game::getStringFromIntList({}, ";"), "");
    EXPECT_EQ(Game::getDelimitedIntList(Game::getStringFromIntList({5, 0, -8}, ","), ","), (Ints{5, 0, -8}));
}

TEST(GameHelpers, DateAfterADayOffsetInLocalTime) {
    HubSandbox sandbox;
    // From this date one day forward crosses the year, and 31 days back lands on the last day of
    // November. At 18:00, zones six or more hours behind UTC already have the next day in UTC, so
    // a date taken in UTC would fail there.
    sandbox.setLocalTime(2026, 12, 31, 18, 0);
    EXPECT_EQ(Game::getDateTxt(0), "2026/12/31");
    EXPECT_EQ(Game::getDateTxt(1), "2027/01/01");
    EXPECT_EQ(Game::getDateTxt(-31), "2026/11/30");
}

TEST(GameHelpers, ModesAndTheirFlags) {
    HubSandbox sandbox;
    struct Case {
        // Held as int so that the table can also carry 9, which has no name of its own and must
        // read as Unknown with no flag set.
        int mode;
        const char* name;
        bool debug;
        bool cheat;
        bool hint;
    };
    const Case cases[] = {
        {0, "Cheat", false, true, false},        {1, "Debug", true, false, false},
        {2, "Debug & Cheat", true, true, false}, {3, "Hint", false, false, true},
        {4, "Release", false, false, false},     {5, "Unknown", false, false, false},
        {9, "Unknown", false, false, false},
    };
    Game& game = sandbox.hub();
    EXPECT_EQ(game.getMode(), GameMode::UNKNOWN);
    for (const Case& c : cases) {
        game.setMode(static_cast<GameMode>(c.mode));
        EXPECT_EQ(Game::getModeName(game.getMode()), c.name);
        EXPECT_EQ(game.isDebugMode(), c.debug) << c.mode;
        EXPECT_EQ(game.isCheatMode(), c.cheat) << c.mode;
        EXPECT_EQ(game.isHintMode(), c.hint) << c.mode;
    }
}

TEST(GameHelpers, LanguageTextFollowsTheDevice) {
    HubSandbox sandbox;
    // Only traditional Chinese maps to cn; simplified Chinese and the unlisted code 5 both fall
    // back to en.
    const std::pair<int, const char*> cases[] = {
        {JAPANESE, "ja"}, {CHINESE_TRADITIONAL, "cn"}, {CHINESE_SIMPLIFIED, "en"}, {ENGLISH, "en"}, {5, "en"}};
    for (const auto& [device, expected] : cases) {
        sandbox.deviceLanguage = device;
        EXPECT_EQ(Game::getLanguage(), expected) << device;
    }
}

TEST(GameHelpers, FontFollowsTheGameLanguage) {
    HubSandbox sandbox;
    const std::pair<int, const char*> cases[] = {{ENGLISH, "fonts/HiraProW3.otf"},
                                                 {JAPANESE, "fonts/HiraProW3.otf"},
                                                 {CHINESE_SIMPLIFIED, "fonts/chinese.otf"},
                                                 {CHINESE_TRADITIONAL, "fonts/chinese.otf"}};
    for (const auto& [language, font] : cases) {
        // The device language stays ENGLISH throughout, so a font picked by device instead of by
        // LocaleManager would fail on the Chinese rows.
        LocaleManager::getInstance().setLanguage(language);
        EXPECT_EQ(Game::getTxtFontName(), font) << language;
    }
}

// With real fonts dropped in, traditional Chinese gets its own face; simplified keeps the shared name.
TEST(GameHelpers, TraditionalChineseUsesItsOwnFontWhenShipped) {
    HubSandbox sandbox;
    // These four bytes are enough for the font to count as shipped.
    sandbox.rig().writeFile("fonts/chinese_traditional.otf", "OTTO");
    const std::pair<int, const char*> cases[] = {{CHINESE_TRADITIONAL, "fonts/chinese_traditional.otf"},
                                                 {CHINESE_SIMPLIFIED, "fonts/chinese.otf"},
                                                 {JAPANESE, "fonts/HiraProW3.otf"}};
    for (const auto& [language, font] : cases) {
        LocaleManager::getInstance().setLanguage(language);
        EXPECT_EQ(Game::getTxtFontName(), font) << language;
    }
}

// 640 x 1136 is 1.775, just under 16:9; a 1080 x 1920 frame gives a visible 640 x 1137.78, which is 16:9.
TEST(GameHelpers, TallScreensAreAtLeastSixteenByNine) {
    struct Case {
        engine::Size frame;
        bool tall;
    };
    const Case cases[] = {
        {{640, 960}, false}, {{640, 1136}, false}, {{1080, 1920}, true}, {{1440, 3040}, true}, {{1536, 2048}, false}};
    for (const Case& c : cases) {
        // A fresh sandbox for each frame resets the process-wide state, so the next hub is built
        // from the new view.
        HubSandbox sandbox(c.frame);
        sandbox.hub();
        EXPECT_EQ(Game::isTallScreenSize(), c.tall) << c.frame.width << " x " << c.frame.height;
    }
}

TEST(GameHelpers, ScreenMetricsComeFromTheViewAtConstruction) {
    HubSandbox sandbox({1080, 1920});
    sandbox.hub();
    EXPECT_FLOAT_EQ(Game::SCREEN_SIZE.width, 640);
    // The width is fixed at 640, so the height is 1920 * 640 / 1080 = 1137.78, and the centre is
    // half of each. The expected values are rounded to two decimals, hence the tolerance.
    EXPECT_NEAR(Game::SCREEN_SIZE.height, 1137.78f, 0.01f);
    EXPECT_FLOAT_EQ(Game::SCREEN_CENTER.x, 320);
    EXPECT_NEAR(Game::SCREEN_CENTER.y, 568.89f, 0.01f);
    EXPECT_FLOAT_EQ(Game::SCREEN_GL_SIZE.width, 1080);
    EXPECT_FLOAT_EQ(Game::SCREEN_GL_SIZE.height, 1920);
    EXPECT_FLOAT_EQ(Game::SCREEN_BASE_SIZE.width, 640);
    EXPECT_FLOAT_EQ(Game::SCREEN_BASE_SIZE.height, 960);
}

} // namespace
