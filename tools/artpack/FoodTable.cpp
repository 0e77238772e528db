/*
 * Supplies the image count and level of each food, from built-in defaults or from the game data's
 * JSON. The constructor fills in the defaults, fromGameDataText replaces a table only when all
 * entries are valid, and fromGameDataFile joins the two so that its caller gets a complete table
 * even when reading fails.
 */
#include "artpack/FoodTable.h"

#include "engine/core/Log.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace artpack {

FoodTable::FoodTable() : foods_(kFoodCount) {
    for (int i = 0; i < kFoodCount; ++i) {
        foods_[i].imageCount = kDefaultImageCount;
        // Levels run 1 to 11 and start again: food 10 has level 11, food 11 level 1 and food 32
        // level 11.
        foods_[i].level = i % 11 + 1;
    }
}

bool FoodTable::fromGameDataText(const std::string& text, FoodTable& table, std::string& error) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        error = "the game data is not a JSON object";
        return false;
    }
    const auto pieces = document.FindMember("PIECE_DATA");
    if (pieces == document.MemberEnd() || !pieces->value.IsArray() || pieces->value.Size() != kFoodCount) {
        error = "PIECE_DATA must hold 33 foods";
        return false;
    }
    // Entries go into a separate table, so a bad entry halfway through leaves the caller's table
    // as it was.
    FoodTable read;
    for (int i = 0; i < kFoodCount; ++i) {
        const rapidjson::Value& entry = pieces->value[i];
        // The position in the array is the food's index; entry[0] is not looked at, and further
        // members are allowed.
        if (!entry.IsArray() || entry.Size() < 3 || !entry[1].IsInt() || !entry[2].IsInt()) {
            error = "PIECE_DATA entry " + std::to_string(i) + " has no level and image count";
            return false;
        }
        const int level = entry[1].GetInt();
        const int imageCount = entry[2].GetInt();
        if (level < 1 || level > 11 || imageCount < 0 || imageCount > kMaxImageCount) {
            error = "PIECE_DATA entry " + std::to_string(i) + " has level " + std::to_string(level) +
                    " and image count " + std::to_string(imageCount) + " (allowed: 1..11 and 0..99)";
            return false;
        }
        // FoodInfo holds the image count first, while the entry lists the level first.
        read.foods_[i] = {imageCount, level};
    }
    read.fromGameData_ = true;
    table = read;
    return true;
}

FoodTable FoodTable::fromGameDataFile(const std::string& path) {
    FoodTable table;
    // A missing file is a normal case and gives the defaults without a warning.
    if (path.empty() || !std::filesystem::exists(path)) {
        return table;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    std::string error = in ? "" : "unreadable";
    // An unreadable file skips the parsing, which keeps its reason for the log. After a failed
    // parse the table still holds the defaults.
    if (!error.empty() || !fromGameDataText(text.str(), table, error)) {
        engine::Log::warn("artpack", "%s: %s; every food gets %d animation frames after its still picture",
                          path.c_str(), error.c_str(), kDefaultImageCount);
    }
    return table;
}

} // namespace artpack
