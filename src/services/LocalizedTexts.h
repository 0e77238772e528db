#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

// One parsed localized text file and its look-ups. Values are strings, arrays of strings or arrays
// of arrays of strings. Every look-up that finds no string where it ends (missing key, index out of
// range, wrong shape, a number or null) returns its fallback: the default text, else the key.
class LocalizedTexts {
public:
    LocalizedTexts();

    // Replaces the contents. Text that is not a JSON object leaves no entries at all.
    void parse(const std::string& text);
    bool hasEntries() const { return document_.IsObject(); }

    std::string getString(const std::string& key, const std::string& defaultText) const;
    // A string value ignores the indices; an array value is walked one index per level.
    std::string getString(const std::string& key, const std::vector<int>& indices,
                          const std::string& defaultText) const;
    // Walks nested arrays, one index per level (at least one index).
    static std::string getStringFromArray(const rapidjson::Value& value, const std::vector<int>& indices,
                                          const std::string& fallback);
    // Elements of the array under the key; 0 for anything else.
    int getStringArraySize(const std::string& key) const;
    // The string under the key, or null.
    const rapidjson::Value* findString(const std::string& key) const;

private:
    const rapidjson::Value* find(const std::string& key) const;

    rapidjson::Document document_;
};
