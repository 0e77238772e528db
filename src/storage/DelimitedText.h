#pragma once

#include <string>
#include <vector>

// Splitting of delimited text, shared by the hub's helpers and the save data readers.
class DelimitedText {
public:
    // The pieces between occurrences of the delimiter, in order, empty pieces included; an empty
    // text gives no pieces ("a;b;" gives "a", "b" and ""). An empty delimiter gives the whole text.
    static std::vector<std::string> getDelimitedStringList(const std::string& text, const std::string& delimiter);
};
