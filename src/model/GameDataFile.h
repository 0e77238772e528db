#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

// The game-data file: a JSON object whose sections are arrays of fixed length, each entry an array
// read by position. The reader checks every entry's shape, so a missing file, a missing section, a
// short array or a malformed entry gives placeholder entries instead of reads past the data.
class GameDataFile {
public:
    static constexpr const char* PATH = "data/game_data.json";

    enum class Field {
        Integer,     // a JSON integer that fits in 32 bits
        IntegerList, // an array of such integers, possibly empty
    };

    // One entry of a section. A placeholder holds its position as the first integer (every section
    // starts with the index), 0 for every other integer and empty lists.
    struct Entry {
        bool valid = false;
        std::vector<std::vector<int>> fields; // one per layout field; an Integer field holds one value

        int integer(size_t field) const { return fields[field].empty() ? 0 : fields[field][0]; }
        const std::vector<int>& list(size_t field) const { return fields[field]; }
    };

    // Reads the file through the engine's resource roots; a missing or unparsable file is logged once.
    static GameDataFile load();
    explicit GameDataFile(const std::string& text);

    bool isParsed() const { return parsed_; }

    // Positions within an entry of each section.
    enum PieceField : size_t { PIECE_INDEX, PIECE_LEVEL, PIECE_IMAGE_COUNT, PIECE_KINDS, PIECE_PRICE };
    enum ToppingField : size_t {
        TOPPING_INDEX,
        TOPPING_PRICE,
        TOPPING_PLACE_ORDER,
        TOPPING_WIDTH,
        TOPPING_HEIGHT,
        TOPPING_X,
        TOPPING_Y
    };
    enum AchievementField : size_t { ACHIEVEMENT_INDEX, ACHIEVEMENT_REWARD, ACHIEVEMENT_TYPE, ACHIEVEMENT_VALUE };

    // "PIECE_DATA", "TOPPING_DATA" and "ACHIEVEMENT_DATA": always 33, 7 and 11 entries.
    std::vector<Entry> pieces() const;
    std::vector<Entry> toppings() const;
    std::vector<Entry> achievements() const;

    // Exactly `count` entries. Entry j is a placeholder when the section has no valid entry j: an
    // entry needs at least as many elements as the layout, of the listed shapes; extra elements are
    // ignored. Each section with bad entries is logged once.
    std::vector<Entry> section(const char* name, size_t count, const std::vector<Field>& layout) const;

private:
    rapidjson::Document document_;
    bool parsed_ = false;
};
