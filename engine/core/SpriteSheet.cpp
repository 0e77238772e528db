/*
 * Turns property-list XML into a SpriteSheet: the plist tree is parsed first, then the metadata
 * picks a format number, and that number picks the reader for each entry of the frames dictionary.
 * The readers share small helpers that look up a key, check its plist type and turn its text into
 * bounded numbers, and a false from a helper passes straight up to parseSpriteSheet, which words
 * the error. A frame that reads well must still pass a geometry check before it is stored. The
 * result grows in a local sheet and reaches the caller at the very end, so a failure leaves the
 * caller's sheet as it was.
 */
#include "engine/core/SpriteSheet.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Plist.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Beyond any texture a device loads; larger numbers mean a corrupt sheet.
constexpr float kMaxCoordinate = 1 << 16;

// The limit is inclusive and holds for both signs: 65536 and -65536 pass, 65537 does not.
bool validNumber(float value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

// Accepts surrounding blanks and a leading plus, so " +12 " reads as 12. The value may already be
// overwritten when this returns false, so callers must not use it then.
bool parseNumber(std::string_view text, float& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto result = FloatChars::read(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, or "12px" would pass as 12.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() && validNumber(value);
}

// "{{x,y},{w,h}}" or "{x,y}": exactly `count` numbers between braces and commas.
bool parseBraced(const std::string& text, float* values, int count) {
    // Braces, commas and spaces merely separate numbers, so one loop serves both shapes:
    // "{{2,4},{30,40}}" fills values with 2, 4, 30, 40.
    int found = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '}' || c == ',' || c == ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        // A space does not end a number here: "3 ,4" works because parseNumber trims the blank,
        // while "3 4" stays one token and is refused.
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != '{') {
            ++end;
        }
        // Testing found first keeps a surplus number from being written past the end of values.
        if (found == count || !parseNumber(std::string_view(text).substr(i, end - i), values[found])) {
            return false;
        }
        ++found;
        i = end;
    }
    return found == count;
}

// A missing optional key succeeds and leaves value untouched, so callers set their default
// beforehand. A key that is present must hold a good number even when it is optional.
bool readNumber(const PlistValue& dict, std::string_view key, float& value, bool required = true) {
    const PlistValue* entry = dict.find(key);
    if (entry == nullptr) {
        return !required;
    }
    if (entry->type != PlistValue::Type::Real && entry->type != PlistValue::Type::Integer &&
        entry->type != PlistValue::Type::String) {
        return false;
    }
    return parseNumber(entry->text, value);
}

bool readRect(const PlistValue& dict, std::string_view key, Rect& rect) {
    const PlistValue* entry = dict.find(key);
    float v[4];
    // The order matters: v is uninitialised until parseBraced has succeeded, so the sign tests
    // come last. The origin may be negative, the size may not.
    if (entry == nullptr || entry->type != PlistValue::Type::String || !parseBraced(entry->text, v, 4) || v[2] < 0 ||
        v[3] < 0) {
        return false;
    }
    rect = {v[0], v[1], v[2], v[3]};
    return true;
}

bool readPair(const PlistValue& dict, std::string_view key, float& first, float& second) {
    const PlistValue* entry = dict.find(key);
    float v[2];
    if (entry == nullptr || entry->type != PlistValue::Type::String || !parseBraced(entry->text, v, 2)) {
        return false;
    }
    first = v[0];
    second = v[1];
    return true;
}

// An absent flag counts as false, which lets sheets without rotation leave the key out; a value of
// another type is an error.
bool readBool(const PlistValue& dict, std::string_view key, bool& value) {
    const PlistValue* entry = dict.find(key);
    if (entry == nullptr) {
        value = false;
        return true;
    }
    if (entry->type != PlistValue::Type::Boolean) {
        return false;
    }
    value = entry->boolean;
    return true;
}

// This layout keeps each number under its own key and reads no rotation, so frame.rotated stays
// false.
bool readFormat0(const PlistValue& dict, SheetFrame& frame) {
    float x, y, width, height, offsetX = 0, offsetY = 0;
    if (!readNumber(dict, "x", x) || !readNumber(dict, "y", y) || !readNumber(dict, "width", width) ||
        !readNumber(dict, "height", height) || !readNumber(dict, "offsetX", offsetX, false) ||
        !readNumber(dict, "offsetY", offsetY, false) || width < 0 || height < 0) {
        return false;
    }
    // Old exporters leave the original size out, or write it negative.
    float originalWidth = width, originalHeight = height;
    if (!readNumber(dict, "originalWidth", originalWidth, false) ||
        !readNumber(dict, "originalHeight", originalHeight, false)) {
        return false;
    }
    frame.rect = {x, y, width, height};
    frame.offset = {offsetX, offsetY};
    // The sign is dropped: an originalWidth of -64 becomes 64.
    frame.originalSize = {std::fabs(originalWidth), std::fabs(originalHeight)};
    return true;
}

bool readFormat12(const PlistValue& dict, SheetFrame& frame) {
    float w, h;
    if (!readRect(dict, "frame", frame.rect) || !readPair(dict, "offset", frame.offset.x, frame.offset.y) ||
        !readBool(dict, "rotated", frame.rotated) || !readPair(dict, "sourceSize", w, h) || w < 0 || h < 0) {
        return false;
    }
    frame.originalSize = {w, h};
    return true;
}

// Same data as formats 1 and 2 under other keys, plus further names for the frame. The names go
// into aliases and the caller makes the extra frames from them.
bool readFormat3(const PlistValue& dict, SheetFrame& frame, std::vector<std::string>& aliases) {
    float w, h;
    if (!readRect(dict, "textureRect", frame.rect) || !readPair(dict, "spriteOffset", frame.offset.x, frame.offset.y) ||
        !readBool(dict, "textureRotated", frame.rotated) || !readPair(dict, "spriteSourceSize", w, h) || w < 0 ||
        h < 0) {
        return false;
    }
    frame.originalSize = {w, h};
    if (const PlistValue* list = dict.find("aliases")) {
        if (list->type != PlistValue::Type::Array) {
            return false;
        }
        for (const PlistValue& alias : list->items) {
            if (alias.type != PlistValue::Type::String || alias.text.empty()) {
                return false;
            }
            aliases.push_back(alias.text);
        }
    }
    return true;
}

// A missing list is fine and leaves parts empty; one entry that is empty or not a string fails the
// whole list.
bool readParts(const PlistValue& metadata, std::vector<std::string>& parts) {
    const PlistValue* list = metadata.find("parts");
    if (list == nullptr) {
        return true;
    }
    if (list->type != PlistValue::Type::Array) {
        return false;
    }
    for (const PlistValue& part : list->items) {
        if (part.type != PlistValue::Type::String || part.text.empty()) {
            return false;
        }
        parts.push_back(part.text);
    }
    return true;
}

// Exporters round odd margins either way, so a trimmed picture may stick out by up to a pixel.
constexpr float kTrimSlack = 1.0f;

// The trimmed picture, placed by its offset from the centre, must lie within its original size.
bool trimmedInside(const SheetFrame& frame) {
    // Half the trimmed-away space plus the offset gives the left edge. With an original width of
    // 100, a trimmed width of 60 and an offset of 10, left is 20 + 10 = 30 and the right edge 90,
    // which fits. An offset of 22 puts the right edge at 102, past the allowed 101.
    const float left = (frame.originalSize.width - frame.rect.size.width) / 2 + frame.offset.x;
    const float bottom = (frame.originalSize.height - frame.rect.size.height) / 2 + frame.offset.y;
    return left >= -kTrimSlack && bottom >= -kTrimSlack &&
           left + frame.rect.size.width <= frame.originalSize.width + kTrimSlack &&
           bottom + frame.rect.size.height <= frame.originalSize.height + kTrimSlack;
}

} // namespace

bool parseSpriteSheet(std::string_view xml, SpriteSheet& sheet, std::string& error) {
    PlistValue root;
    if (!parsePlist(xml, root, error)) {
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!root.isDict() || frames == nullptr || !frames->isDict()) {
        error = "no frames dictionary";
        return false;
    }
    // Format 0 applies when the metadata or its format entry is absent.
    int format = 0;
    std::string textureFileName;
    std::vector<std::string> parts;
    if (const PlistValue* metadata = root.find("metadata"); metadata != nullptr && metadata->isDict()) {
        if (const PlistValue* formatValue = metadata->find("format")) {
            float number = 0;
            // The range and whole-number tests come before the cast, which would otherwise turn
            // 2.5 into 2.
            if (!parseNumber(formatValue->text, number) || number < 0 || number > 3 || number != std::floor(number)) {
                error = "unknown sheet format";
                return false;
            }
            format = static_cast<int>(number);
        }
        if (!readParts(*metadata, parts)) {
            error = "the parts are not a list of file names";
            return false;
        }
        // The first key with a non-empty text wins, so realTextureFileName counts only when
        // textureFileName gives nothing.
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            if (const PlistValue* name = metadata->find(key); name != nullptr && !name->text.empty()) {
                textureFileName = name->text;
                break;
            }
        }
    }
    SpriteSheet parsed;
    parsed.textureFileName = textureFileName;
    parsed.parts = std::move(parts);
    for (const auto& [name, dict] : frames->entries) {
        SheetFrame frame;
        frame.name = name;
        std::vector<std::string> aliases;
        // isDict and the name are tested before a reader runs; formats 1 and 2 both end in the
        // last branch.
        const bool ok = dict.isDict() && !name.empty() &&
                        (format == 0   ? readFormat0(dict, frame)
                         : format == 3 ? readFormat3(dict, frame, aliases)
                                       : readFormat12(dict, frame));
        if (!ok) {
            error = "frame \"" + name + "\" is malformed";
            return false;
        }
        if (!trimmedInside(frame)) {
            error = "frame \"" + name + "\" is placed outside its original size";
            return false;
        }
        parsed.frames.push_back(frame);
        // Each alias becomes a full frame of its own, right behind the original and differing only
        // in name, so users of the list need not know about aliases. Names are not checked for
        // duplicates here.
        for (const std::string& alias : aliases) {
            SheetFrame copy = frame;
            copy.name = alias;
            parsed.frames.push_back(std::move(copy));
        }
    }
    // Reached only when every frame has passed; whatever the caller's sheet held before is
    // replaced.
    sheet = std::move(parsed);
    return true;
}

} // namespace engine
