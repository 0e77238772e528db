/*
 * Turns the JSON game data into fixed-length lists of entries that callers can index without
 * checking sizes. The text is parsed once on construction, and each section request then checks
 * the parsed document against a layout of expected field shapes. Problems are logged and replaced
 * by placeholders, so no failure reaches the caller as an error.
 */
#include "model/GameDataFile.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include "model/GameConstant.h"

#include <rapidjson/error/en.h>

namespace {

constexpr const char* kTag = "GameData";

// Expects entry.fields to be sized to the layout already. On false the entry may be half filled,
// so the caller must drop it. With the piece layout, [3, 1, 2, [0, 4], 100] becomes {3}, {1}, {2},
// {0, 4}, {100}.
bool readEntry(const rapidjson::Value& value, const std::vector<GameDataFile::Field>& layout,
               GameDataFile::Entry& entry) {
    if (!value.IsArray() || value.Size() < layout.size()) {
        return false;
    }
    for (size_t i = 0; i < layout.size(); ++i) {
        const rapidjson::Value& element = value[static_cast<rapidjson::SizeType>(i)];
        std::vector<int>& field = entry.fields[i];
        if (layout[i] == GameDataFile::Field::Integer) {
            if (!element.IsInt()) {
                return false;
            }
            field.push_back(element.GetInt());
            continue;
        }
        if (!element.IsArray()) {
            return false;
        }
        for (const rapidjson::Value& item : element.GetArray()) {
            if (!item.IsInt()) {
                return false;
            }
            field.push_back(item.GetInt());
        }
    }
    return true;
}

// Only the first integer is stored; the other fields stay empty, which Entry::integer() reads as
// 0. Position 4 of the pieces thus gives index 4 and price 0.
GameDataFile::Entry placeholder(size_t position, const std::vector<GameDataFile::Field>& layout) {
    GameDataFile::Entry entry;
    entry.fields.resize(layout.size());
    if (!layout.empty() && layout[0] == GameDataFile::Field::Integer) {
        entry.fields[0].push_back(static_cast<int>(position));
    }
    return entry;
}

} // namespace

GameDataFile GameDataFile::load() {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(PATH);
    if (text.empty()) {
        engine::Log::error(kTag, "%s is missing or empty; placeholder records are used", PATH);
    }
    return GameDataFile(text);
}

GameDataFile::GameDataFile(const std::string& text) {
    // No message here, since load() has already logged the empty text.
    if (text.empty()) {
        return;
    }
    document_.Parse(text.c_str(), text.size());
    if (document_.HasParseError()) {
        engine::Log::error(kTag, "%s does not parse at offset %zu: %s; placeholder records are used", PATH,
                           document_.GetErrorOffset(), rapidjson::GetParseError_En(document_.GetParseError()));
        return;
    }
    // A root such as an array parses without error, but FindMember() in section() needs an object.
    parsed_ = document_.IsObject();
    if (!parsed_) {
        engine::Log::error(kTag, "%s is not a JSON object; placeholder records are used", PATH);
    }
}

std::vector<GameDataFile::Entry> GameDataFile::section(const char* name, size_t count,
                                                       const std::vector<Field>& layout) const {
    // Filling the list with placeholders first lets every early return below hand back exactly
    // count entries.
    std::vector<Entry> entries;
    for (size_t j = 0; j < count; ++j) {
        entries.push_back(placeholder(j, layout));
    }
    if (!parsed_) {
        return entries;
    }
    const auto member = document_.FindMember(name);
    if (member == document_.MemberEnd() || !member->value.IsArray()) {
        engine::Log::error(kTag, "%s has no array \"%s\"; placeholder records are used", PATH, name);
        return entries;
    }
    const rapidjson::Value& array = member->value;
    size_t badCount = 0;
    size_t firstBad = 0;
    for (size_t j = 0; j < count; ++j) {
        // A fresh entry is read and moved in only when complete, so a failure halfway leaves the
        // placeholder whole. For 7 expected entries and an array of 5 good ones, badCount ends at
        // 2 and firstBad at 5.
        Entry entry;
        entry.fields.resize(layout.size());
        if (j < array.Size() && readEntry(array[static_cast<rapidjson::SizeType>(j)], layout, entry)) {
            entry.valid = true;
            entries[j] = std::move(entry);
        } else if (badCount++ == 0) {
            firstBad = j;
        }
    }
    if (badCount > 0) {
        engine::Log::error(kTag, "%s \"%s\": %zu of %zu entries missing or malformed (first: %zu); placeholders used",
                           PATH, name, badCount, count, firstBad);
    }
    return entries;
}

std::vector<GameDataFile::Entry> GameDataFile::pieces() const {
    // The layout must follow the order of PieceField, because callers read the fields by those
    // positions.
    return section("PIECE_DATA", GameConstant::PIECE_DATA_COUNT,
                   {Field::Integer, Field::Integer, Field::Integer, Field::IntegerList, Field::Integer});
}

std::vector<GameDataFile::Entry> GameDataFile::toppings() const {
    return section("TOPPING_DATA", GameConstant::TOPPING_COUNT, std::vector<Field>(7, Field::Integer));
}

std::vector<GameDataFile::Entry> GameDataFile::achievements() const {
    return section("ACHIEVEMENT_DATA", GameConstant::ACHIEVEMENT_COUNT, std::vector<Field>(4, Field::Integer));
}
