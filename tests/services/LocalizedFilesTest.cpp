/*
 * Checks the four localized JSON files against one table of expected keys and shapes, then checks
 * that the backdrop name in each file belongs to the art manifest. Both tests read the assets from
 * the source tree, so they judge the files as checked in. The first test walks the table and adds
 * up the strings countStrings finds, so a key, a row or an array entry that goes missing or is
 * added in one language shows up. A new key needs an entry in the table and a new total in that
 * test.
 */
#include "support/TempDirectory.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

// What each key must hold: a string, an array of at least `minimum` strings, or exactly `rows`
// rows of [name, description].
struct Shape {
    enum Kind { String, StringArray, Rows } kind;
    // Read as a lower bound for StringArray and as an exact size for Rows. A String leaves it at
    // 0, since countStrings does not look at it there.
    unsigned count = 0;
};

const std::map<std::string, Shape>& expectedShapes() {
    // Built on the first call and then shared. The map is sorted by key, so failures come in
    // alphabetical order and not in the order written here.
    static const std::map<std::string, Shape> shapes = {
        {"TEXT_APP_NAME", {Shape::String}},
        {"TEXT_OK", {Shape::String}},
        {"TEXT_CANCEL", {Shape::String}},
        {"TEXT_SOCIAL_MEDIA_PROMOTION_MESSAGE", {Shape::String}},
        {"URL_SOCIAL_MEDIA_PROMOTION_PAGE", {Shape::String}},
        {"URL_SHARE_ANDROID", {Shape::String}},
        {"URL_MOREAPP_ANDROID", {Shape::String}},
        {"IMAGE_SHARE", {Shape::String}},
        {"TEXT_SHARE_NAME", {Shape::String}},
        {"TEXT_SHARE_DESC", {Shape::StringArray, 4}},
        {"TEXT_NOTIFICATION_DAILY_2100", {Shape::StringArray, 3}},
        {"TEXT_HELP_MAIL_ENTER_CONTENT", {Shape::String}},
        {"TEXT_ASK_END_GAME", {Shape::String}},
        {"TEXT_ASK_RESET", {Shape::String}},
        {"TEXT_ASK_SAVE_TOPPING", {Shape::String}},
        {"TEXT_ASK_END_TOPPING", {Shape::String}},
        {"TEXT_TOPPING_CANNOT_ADD", {Shape::String}},
        {"TEXT_ASK_BUY", {Shape::String}},
        {"TEXT_BUY_FOODS_MSG", {Shape::String}},
        {"TEXT_SHOP_CANNOT_BUY_NO_POINT", {Shape::String}},
        {"TEXT_ASK_VIDEO_CONTINUE", {Shape::String}},
        {"TEXT_NOTICE", {Shape::String}},
        {"TEXT_NOTICE_SAVE_FAILED", {Shape::String}},
        {"TEXT_VIDEO_PLAYBACK_FAILED", {Shape::String}},
        {"TEXT_ACHIEVEMENT_REWARD", {Shape::String}},
        {"IMAGE_ADS_CROSS_PROMOTION_BG", {Shape::String}},
        {"PIECE_INFORM", {Shape::Rows, 33}},
        {"TOPPING_INFORM", {Shape::Rows, 7}},
        {"ACHIEVEMENT_INFORM", {Shape::Rows, 11}},
        {"TEXT_LANGUAGES", {Shape::StringArray, 4}},
    };
    return shapes;
}

// A file that cannot be opened gives an empty string and no error, so the caller has to check.
// Binary mode keeps the bytes as they are on disk, which the byte-order mark check needs.
std::string readSourceFile(const std::string& relativePath) {
    std::ifstream in(std::string(KOBARU_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isNonEmptyString(const rapidjson::Value& value) {
    return value.IsString() && value.GetStringLength() > 0;
}

// Counts the strings of a value of the expected shape; -1 when the shape is wrong.
int countStrings(const rapidjson::Value& value, const Shape& shape) {
    switch (shape.kind) {
    case Shape::String:
        return isNonEmptyString(value) ? 1 : -1;
    case Shape::StringArray:
        if (!value.IsArray() || value.Size() < shape.count) {
            return -1;
        }
        for (const auto& entry : value.GetArray()) {
            if (!isNonEmptyString(entry)) {
                return -1;
            }
        }
        // Gives the actual size, which may be above the minimum, so extra entries change the total
        // in the test.
        return static_cast<int>(value.Size());
    case Shape::Rows:
        if (!value.IsArray() || value.Size() != shape.count) {
            return -1;
        }
        for (const auto& row : value.GetArray()) {
            if (!row.IsArray() || row.Size() != 2 || !isNonEmptyString(row[0]) || !isNonEmptyString(row[1])) {
                return -1;
            }
        }
        // Two strings per row: 33 rows count as 66.
        return static_cast<int>(value.Size() * 2);
    }
    // Reached only if kind holds none of the three enumerators, which the compiler cannot rule
    // out.
    return -1;
}

} // namespace

TEST(LocalizedFiles, AllFourCarryEveryKeyInItsShape) {
    // A failing ASSERT leaves the whole test, so the languages after the failing one are then not
    // checked.
    for (const char* code : {"en", "ja", "zh", "sh"}) {
        SCOPED_TRACE(code);
        const std::string text = readSourceFile(std::string("assets/localized_") + code + ".json");
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.substr(0, 3), "\xef\xbb\xbf") << "no byte-order mark";

        rapidjson::Document document;
        // Without this flag RapidJSON would let malformed UTF-8 inside strings pass.
        document.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
        ASSERT_FALSE(document.HasParseError())
            << rapidjson::GetParseError_En(document.GetParseError()) << " at " << document.GetErrorOffset();
        ASSERT_TRUE(document.IsObject());
        // Together with the HasMember check below, an equal count means the file has no key beyond
        // the table and none twice.
        EXPECT_EQ(document.MemberCount(), expectedShapes().size());

        int strings = 0;
        for (const auto& [key, shape] : expectedShapes()) {
            // Has to come before the lookups by key, because RapidJSON's operator[] asserts on a
            // member that is not there.
            ASSERT_TRUE(document.HasMember(key.c_str())) << key;
            const int count = countStrings(document[key.c_str()], shape);
            EXPECT_GT(count, 0) << key << " has the wrong shape";
            strings += count;
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (key.rfind("URL_", 0) == 0) {
                EXPECT_EQ(std::string(document[key.c_str()].GetString()).rfind("https://example.com/", 0), 0u) << key;
            }
        }
        // 24 single strings, 4 + 3 + 4 array entries and (33 + 7 + 11) * 2 = 102 row strings make
        // 137. As the arrays have only minimum sizes in the table, this total is what holds them
        // to exactly 4, 3 and 4.
        EXPECT_EQ(strings, 137);
    }
}

// The cross-promotion dialog makes its backdrop from this name as a sprite frame, so it must be one.
TEST(LocalizedFiles, TheCrossPromotionBackdropNamesAFrameOfTheArtPack) {
    rapidjson::Document manifest;
    // Parse copies the strings it keeps, so the temporary text may go at the end of this
    // statement.
    manifest.Parse(readSourceFile("assets/art/manifest.json").c_str());
    // A failed parse leaves a null document, and the IsObject test then stops before the lookup
    // that needs an object.
    ASSERT_TRUE(manifest.IsObject() && manifest["frames"].IsArray());
    std::set<std::string> frames;
    for (const auto& frame : manifest["frames"].GetArray()) {
        frames.insert(frame["name"].GetString());
    }
    for (const char* code : {"en", "ja", "zh", "sh"}) {
        rapidjson::Document texts;
        texts.Parse(readSourceFile(std::string("assets/localized_") + code + ".json").c_str());
        ASSERT_TRUE(texts.IsObject()) << code;
        const std::string backdrop = texts["IMAGE_ADS_CROSS_PROMOTION_BG"].GetString();
        // A set holds a name once at most, so 1 means present and says nothing about repeats in
        // the manifest.
        EXPECT_EQ(frames.count(backdrop), 1u) << code << ": " << backdrop;
    }
}
