#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A value of an XML property list. Scalars keep their text; data and date stay text too.
struct PlistValue {
    enum class Type { String, Real, Integer, Boolean, Dict, Array };

    Type type = Type::String;
    std::string text;
    bool boolean = false;
    std::vector<std::pair<std::string, PlistValue>> entries; // Dict, in file order
    std::vector<PlistValue> items;                           // Array

    // The value of a Dict key, or null.
    const PlistValue* find(std::string_view key) const;
    bool isDict() const { return type == Type::Dict; }
};

// Parses the XML form of a property list (the <plist> root holding one value). False, with a reason,
// for malformed XML, an unknown element or nesting deeper than a sheet ever needs.
bool parsePlist(std::string_view xml, PlistValue& root, std::string& error);

} // namespace engine
