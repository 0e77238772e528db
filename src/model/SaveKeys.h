#pragma once

#include <string>
#include <vector>

// Every key the game stores in the settings file, with how it is stored. "Store" keys go through
// DataManager with encryption on; "plain" keys use the settings file's own typed accessors. A "%d"
// in a pattern stands for a decimal index within its range.
class SaveKeys {
public:
    enum class Access { Store, Plain };
    enum class Type { Int, Bool, Float, String };

    struct Range {
        int first;
        int last;
    };

    struct Entry {
        const char* pattern;
        Access access;
        Type type;
        std::vector<Range> indexRanges; // one per "%d", in order
    };

    static const std::vector<Entry>& all();
    // The entry whose pattern matches a concrete key such as "KEY_GAME_SELECT_PIECE_3", or null.
    static const Entry* find(const std::string& key);
    static const char* typeName(Type type);
};
