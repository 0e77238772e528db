/*
 * Keeps the table of save-key patterns and finds the entry that a concrete key belongs to. A
 * lookup walks the table in order and compares the key with each pattern character by character,
 * handing over to the number reader at every index placeholder. The whole key has to be used up
 * for a match. The table is built once and not changed afterwards, so entry pointers stay valid
 * for the rest of the run.
 */
#include "model/SaveKeys.h"

#include "model/GameConstant.h"

#include <climits>
#include <cstring>

namespace {

using Access = SaveKeys::Access;
using Type = SaveKeys::Type;

// For indices without a fixed upper limit here; the number reader refuses anything above INT_MAX
// as well.
constexpr SaveKeys::Range kAnyIndex = {0, INT_MAX};

// Reads a decimal index without sign or leading zeros at text[position]; -1 when there is none.
long long readIndex(const std::string& text, size_t& position) {
    const size_t start = position;
    long long value = 0; // 64 bits: one more digit past INT_MAX must not overflow
    // The loop stops once the value passes INT_MAX, so it never exceeds 2147483647 * 10 + 9, which
    // fits in 64 bits.
    while (position < text.size() && text[position] >= '0' && text[position] <= '9' && value <= INT_MAX) {
        value = value * 10 + (text[position++] - '0');
    }
    const size_t length = position - start;
    // "0" is accepted but "007" is not, so each index has just one spelling, the one
    // std::to_string writes.
    if (length == 0 || (length > 1 && text[start] == '0') || value > INT_MAX) {
        return -1;
    }
    return value;
}

// For "KEY_GAME_SELECT_PIECE_3" the literal part is matched one character at a time, then "%d"
// reads 3, which lies within 0-10, and both texts end together.
bool matches(const SaveKeys::Entry& entry, const std::string& key) {
    const char* pattern = entry.pattern;
    size_t position = 0;
    size_t rangeIndex = 0;
    while (*pattern) {
        if (std::strncmp(pattern, "%d", 2) == 0) {
            const long long index = readIndex(key, position);
            // Each "%d" takes the next range, so an entry needs as many ranges as placeholders;
            // with fewer, this would read past the vector. In "TRILLION_KEY_ITEM_UPGRADE[4][2]"
            // the 4 is checked against the first range and the 2 against the second.
            const SaveKeys::Range range = entry.indexRanges[rangeIndex++];
            // A missing or malformed number arrives as -1, below the start of every range in the
            // table, so this one test refuses it along with numbers out of range.
            if (index < range.first || index > range.last) {
                return false;
            }
            pattern += 2;
        } else if (position < key.size() && key[position] == *pattern) {
            ++position;
            ++pattern;
        } else {
            return false;
        }
    }
    // Leftover characters mean a different key: without this test "KEY_AUDIO_BGM" would already
    // match the pattern "KEY_AUDIO".
    return position == key.size();
}

} // namespace

const std::vector<SaveKeys::Entry>& SaveKeys::all() {
    using namespace GameConstant;
    // Built on the first call and shared by all later ones. Ranges are inclusive, hence the "- 1"
    // after each count; a new placeholder in a pattern needs its range added in the same position.
    static const std::vector<Entry> entries = {
        {"KEY_GAME_COIN", Access::Store, Type::Int, {}},
        {"KEY_GAME_END_COUNT", Access::Store, Type::Int, {}},
        {"KEY_GAME_HIGHEST_NUM_LEVEL", Access::Store, Type::Int, {}},
        {"KEY_GAME_HIGHEST_SCORE", Access::Store, Type::Int, {}},
        {"KEY_GAME_IS_RAND_PIECE", Access::Store, Type::Bool, {}},
        {"KEY_SELECT_BOX", Access::Store, Type::Int, {}},
        {"KEY_SELECT_MAT", Access::Store, Type::Int, {}},
        {"KEY_GAME_HAS_BOUGHT_PIECE_%d", Access::Store, Type::Bool, {{0, PIECE_DATA_COUNT - 1}}},
        {"KEY_GAME_SELECT_PIECE_%d", Access::Store, Type::Int, {{0, RECIPE_LEVEL_COUNT - 1}}},
        {"KEY_GAME_HAS_BOUGHT_TOPPING_%d", Access::Store, Type::Bool, {{0, TOPPING_COUNT - 1}}},
        {"KEY_GAME_BOUGHT_BOX_%d", Access::Store, Type::Bool, {{0, LUNCH_BOX_COUNT - 1}}},
        {"KEY_GAME_BOUGHT_MAT_%d", Access::Store, Type::Bool, {{0, LUNCH_MAT_COUNT - 1}}},
        {"KEY_ACHIEVEMENT_DATA", Access::Store, Type::String, {}},
        {"KEY_GAME_IS_TUTORIAL_DONE", Access::Store, Type::Bool, {}},
        {"KEY_KEPT_GAME", Access::Store, Type::String, {}},
        {"KEY_LANGUAGE", Access::Store, Type::Int, {}},
        {"KEY_ADS_CROSSPROMOTION_LC", Access::Plain, Type::Int, {}},
        {"HEART_COUNT", Access::Store, Type::Int, {}},
        {"HM_LAST_SAVE_TIME", Access::Store, Type::String, {}},
        {"HM_HAS_DT_RECORD", Access::Store, Type::Bool, {}},
        {"HM_DIFF_TIME", Access::Store, Type::String, {}},
        {"TRILLION_KEY_SCORE", Access::Store, Type::String, {}},
        {"TRILLION_KEY_MAX_SCORE", Access::Store, Type::String, {}},
        {"TRILLION_KEY_TAP_COUNT", Access::Store, Type::String, {}},
        {"TRILLION_KEY_TAP_SCORE", Access::Store, Type::String, {}},
        {"TRILLION_KEY_TAP_UPGRADE[%d]", Access::Store, Type::Bool, {{2, 6}}},
        {"TRILLION_KEY_ITEM_LEVEL[%d]", Access::Store, Type::Int, {kAnyIndex}},
        {"TRILLION_KEY_ITEM_UPGRADE[%d][%d]", Access::Store, Type::Bool, {kAnyIndex, {0, 2}}},
        {"TRILLION_KEY_LOCAL_TIME", Access::Store, Type::Int, {}},
        {"TRILLION_KEY_FEVER_TIME", Access::Store, Type::Float, {}},
        {"TRILLION_KEY_TOTAL_TIME", Access::Store, Type::String, {}},
        {"KEY_AUDIO", Access::Plain, Type::Bool, {}},
        {"KEY_AUDIO_BGM", Access::Plain, Type::Bool, {}},
        {"KEY_AUDIO_SFX", Access::Plain, Type::Bool, {}},
        {"KEY_AUDIO_VOLUME", Access::Plain, Type::Float, {}},
        {"KEY_AUDIO_BGM_VOLUME", Access::Plain, Type::Float, {}},
        {"KEY_AUDIO_SFX_VOLUME", Access::Plain, Type::Float, {}},
        {"KEY_NOTIF", Access::Plain, Type::Bool, {}},
        {"KEY_SOCIAL_MEDIA_PROMOTION_SHOW_COUNT", Access::Plain, Type::Int, {}},
        {"KEY_SOCIAL_MEDIA_PROMOTION_TIME", Access::Plain, Type::Int, {}},
        {"device_id", Access::Plain, Type::Int, {}},
    };
    return entries;
}

// The first match wins, so a new pattern that overlaps an earlier one would be hidden by it.
const SaveKeys::Entry* SaveKeys::find(const std::string& key) {
    for (const Entry& entry : all()) {
        if (matches(entry, key)) {
            return &entry;
        }
    }
    return nullptr;
}

// The switch has no default, which lets compilers warn when a new Type is left out; the "?" is
// reached only by a value outside the enum.
const char* SaveKeys::typeName(Type type) {
    switch (type) {
    case Type::Int:
        return "int";
    case Type::Bool:
        return "bool";
    case Type::Float:
        return "float";
    case Type::String:
        return "string";
    }
    return "?";
}
