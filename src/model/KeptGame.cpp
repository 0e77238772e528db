/*
 * Turns a game in progress into one line of text and back, refusing text that no game could have
 * produced. decode() checks the version, then that each field reads, then has impossibility()
 * weigh the values against the limits and each other. fitsCatalogue() is a separate step for after
 * decode(), since it needs the player's catalogue. A new field has to go into encode(), decode(),
 * kFieldCount and the comparison together, with a new VERSION so that older records are turned
 * away.
 */
#include "model/KeptGame.h"

#include "model/PieceManager.h"

#include <algorithm>
#include <charconv>

using namespace GameConstant;

namespace {

// The separators nest: bars between fields, commas within a list, colons within a topping. None
// can occur in a decimal number, so nothing needs escaping.
constexpr char kFieldSeparator = '|';
constexpr char kListSeparator = ',';
constexpr char kToppingSeparator = ':';
// Includes the toppings even when there are none: the text then ends in a bar, and split() returns
// an empty tenth part.
constexpr size_t kFieldCount = 10;

// Keeps empty parts and returns at least one: "1||2" gives three parts, and an empty text gives
// one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The whole text as a decimal int, nothing before or after it.
bool readInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" reads as 12 and fails on
    // stop == end. A number too large for int comes back as an error.
    return error == std::errc() && stop == end && !text.empty();
}

// Needs exactly N numbers. On false the array may be partly filled, so the caller must discard it.
template <size_t N> bool readIntList(const std::string& text, std::array<int, N>& values) {
    const std::vector<std::string> parts = split(text, kListSeparator);
    if (parts.size() != N) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!readInt(parts[i], values[i])) {
            return false;
        }
    }
    return true;
}

// The inverse of readIntList(): {2, 0, 1} becomes "2,0,1". A trailing comma would read back as an
// extra, empty part.
template <size_t N> std::string joinInts(const std::array<int, N>& values) {
    std::string text;
    for (size_t i = 0; i < N; ++i) {
        text += (i == 0 ? "" : std::string(1, kListSeparator)) + std::to_string(values[i]);
    }
    return text;
}

bool readToppings(const std::string& text, std::vector<KeptGame::Topping>& toppings) {
    // Without this, split() would return one empty part, which fails as a topping, and a game with
    // no toppings could not be read.
    if (text.empty()) {
        return true;
    }
    for (const std::string& part : split(text, kListSeparator)) {
        std::array<int, 3> fields{};
        const std::vector<std::string> numbers = split(part, kToppingSeparator);
        if (numbers.size() != fields.size()) {
            return false;
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!readInt(numbers[i], fields[i])) {
                return false;
            }
        }
        // "4:1:2" is topping 4 at row 1, column 2.
        toppings.push_back({fields[0], fields[1], fields[2]});
    }
    return true;
}

bool inRange(int value, int first, int last) {
    return value >= first && value <= last;
}

// Why the record cannot be a game, or empty when it can.
std::string impossibility(const KeptGame& game) {
    int pieces = 0;
    int highest = 0;
    for (const int level : game.cells) {
        // 0 marks an empty cell, which counts neither as a piece nor towards the highest level.
        if (level == 0) {
            continue;
        }
        if (!inRange(level, 1, KeptGame::MAX_BOARD_LEVEL)) {
            return "a cell holds level " + std::to_string(level);
        }
        ++pieces;
        highest = std::max(highest, level);
    }
    if (pieces == 0) {
        return "the board is empty";
    }
    if (game.score < 0) {
        return "the score is below 0";
    }
    // The recorded maximum may not lie below the highest piece: with pieces of levels 2 and 5 on
    // the board, 4 is refused and 5 passes.
    if (!inRange(game.maxLevel, highest, KeptGame::MAX_BOARD_LEVEL)) {
        return "the max level " + std::to_string(game.maxLevel) + " does not fit the board";
    }
    if (!inRange(game.box, 0, LUNCH_BOX_COUNT - 1) || !inRange(game.cloth, 0, LUNCH_MAT_COUNT - 1)) {
        return "the box or cloth is out of range";
    }
    std::array<int, TOPPING_COUNT> copies{};
    for (const KeptGame::Topping& topping : game.toppings) {
        // The index is tested first because it then subscripts copies. The count includes this
        // topping, so TOPPING_MAX_COPIES of one kind pass and the next one fails.
        if (!inRange(topping.index, 0, TOPPING_COUNT - 1) || ++copies[topping.index] > TOPPING_MAX_COPIES ||
            !inRange(topping.row, 0, BOARD_SIZE - 1) || !inRange(topping.column, 0, BOARD_SIZE - 1)) {
            return "a topping is out of range";
        }
    }
    if (!game.toppings.empty() && game.stage == KeptGame::Stage::PLAYING) {
        return "toppings on a box still in play";
    }
    return {};
}

} // namespace

std::string KeptGame::encode() const {
    std::string toppingText;
    for (const Topping& topping : toppings) {
        toppingText += (toppingText.empty() ? "" : std::string(1, kListSeparator)) + std::to_string(topping.index) +
                       kToppingSeparator + std::to_string(topping.row) + kToppingSeparator +
                       std::to_string(topping.column);
    }
    const std::string bar(1, kFieldSeparator);
    // decode() reads these by position, from the cells at 1 to the toppings at 9. The stage is
    // stored as its number, so reordering Stage would change what stored games mean.
    return std::to_string(VERSION) + bar + joinInts(cells) + bar + std::to_string(score) + bar +
           std::to_string(maxLevel) + bar + (continueUsed ? "1" : "0") + bar + std::to_string(box) + bar +
           std::to_string(cloth) + bar + joinInts(recipe) + bar + std::to_string(static_cast<int>(stage)) + bar +
           toppingText;
}

std::optional<KeptGame> KeptGame::decode(const std::string& text, std::string& problem) {
    const std::vector<std::string> fields = split(text, kFieldSeparator);
    // Judged before the field count, so that a record with another layout is reported by its
    // version and not as unreadable.
    int version = 0;
    if (fields.empty() || !readInt(fields[0], version)) {
        problem = "not a kept game";
        return std::nullopt;
    }
    if (version != VERSION) {
        problem = "kept by version " + std::to_string(version) + ", not " + std::to_string(VERSION);
        return std::nullopt;
    }
    KeptGame game;
    int continueUsed = 0;
    int stage = 0;
    // The size test comes first, which keeps fields[1] to fields[9] within bounds. The stage is
    // checked as a number before it is cast to Stage.
    if (fields.size() != kFieldCount || !readIntList(fields[1], game.cells) || !readInt(fields[2], game.score) ||
        !readInt(fields[3], game.maxLevel) || !readInt(fields[4], continueUsed) || !inRange(continueUsed, 0, 1) ||
        !readInt(fields[5], game.box) || !readInt(fields[6], game.cloth) || !readIntList(fields[7], game.recipe) ||
        !readInt(fields[8], stage) || !inRange(stage, 0, static_cast<int>(Stage::FINISHED)) ||
        !readToppings(fields[9], game.toppings)) {
        problem = "the record does not read";
        return std::nullopt;
    }
    game.continueUsed = continueUsed == 1;
    game.stage = static_cast<Stage>(stage);
    // Left empty for a good game, which also clears any reason the caller had preset.
    problem = impossibility(game);
    if (!problem.empty()) {
        return std::nullopt;
    }
    return game;
}

bool KeptGame::fitsCatalogue(const PieceManager& pieces, std::string& problem) const {
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        const int food = recipe[level - 1];
        // The range test guards the catalogue lookup after it. The food must also belong to this
        // very level and have been bought.
        if (!inRange(food, 0, PIECE_DATA_COUNT - 1) || pieces.getPieceData(food)->getLevel() != level ||
            !pieces.hasBoughtPiece(food)) {
            problem =
                "the recipe's food " + std::to_string(food) + " is no owned food of level " + std::to_string(level);
            return false;
        }
    }
    return true;
}

// Covers each value that encode() writes apart from the version. Toppings must match in order as
// well as content.
bool KeptGame::operator==(const KeptGame& other) const {
    return cells == other.cells && score == other.score && maxLevel == other.maxLevel &&
           continueUsed == other.continueUsed && box == other.box && cloth == other.cloth && recipe == other.recipe &&
           stage == other.stage && toppings == other.toppings;
}
