#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// The on-disk form of the settings file: a header line, one "key<TAB>value" line per entry with
// backslash escapes for backslash, tab, newline and carriage return, and a closing "end <count>"
// line. The closing line tells a complete file from a cut one.
//
//     <header text>
//     KEY_AUDIO<TAB>true
//     end 1
//
// The header text is the application's own; it sets it once at start-up, before any file is read.
class SettingsFormat {
public:
    using Entries = std::map<std::string, std::string>;

    static void setHeaderText(std::string text);
    static const std::string& headerText();

    struct Parsed {
        Entries entries;    // every entry that could be read
        bool intact = true; // false when anything was skipped, missing or malformed
    };

    static std::string serialize(const Entries& entries);
    // The same into `out`, reusing its storage.
    static void serialize(const Entries& entries, std::string& out);
    // Never fails: recovers what it can from damaged text and says so through `intact`.
    static Parsed parse(std::string_view text);
};

} // namespace engine
