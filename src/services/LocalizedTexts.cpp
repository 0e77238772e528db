/*
 * Keeps one parsed JSON document and turns keys, with optional array indices, into strings.
 * parse() replaces the document, find() is the common entry for looking up a key, and the string
 * methods check the type of what it returns before reading it. Pointers from findString() point
 * into the document, so they must not be kept across a parse().
 */
#include "services/LocalizedTexts.h"

namespace {

std::string fallbackFor(const std::string& key, const std::string& defaultText) {
    return defaultText.empty() ? key : defaultText;
}

std::string toString(const rapidjson::Value& value) {
    // Passing the length keeps text after an embedded null character.
    return std::string(value.GetString(), value.GetStringLength());
}

} // namespace

LocalizedTexts::LocalizedTexts() {
    document_.SetNull();
}

void LocalizedTexts::parse(const std::string& text) {
    rapidjson::Document parsed;
    // Iterative parsing keeps deep nesting off the call stack.
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (parsed.HasParseError()) {
        parsed.SetNull();
    }
    // Runs after a failed parse too, so texts of the previous language do not linger.
    document_.Swap(parsed);
}

const rapidjson::Value* LocalizedTexts::find(const std::string& key) const {
    // FindMember requires an object, and a valid file may still hold an array or a number.
    if (!document_.IsObject()) {
        return nullptr;
    }
    const rapidjson::Value name(rapidjson::StringRef(key.c_str(), static_cast<rapidjson::SizeType>(key.size())));
    const auto member = document_.FindMember(name);
    return member == document_.MemberEnd() ? nullptr : &member->value;
}

const rapidjson::Value* LocalizedTexts::findString(const std::string& key) const {
    const rapidjson::Value* value = find(key);
    return value && value->IsString() ? value : nullptr;
}

std::string LocalizedTexts::getString(const std::string& key, const std::string& defaultText) const {
    const rapidjson::Value* value = findString(key);
    return value ? toString(*value) : fallbackFor(key, defaultText);
}

std::string LocalizedTexts::getString(const std::string& key, const std::vector<int>& indices,
                                      const std::string& defaultText) const {
    const std::string fallback = fallbackFor(key, defaultText);
    const rapidjson::Value* value = find(key);
    if (!value) {
        return fallback;
    }
    if (value->IsArray()) {
        return getStringFromArray(*value, indices, fallback);
    }
    return value->IsString() ? toString(*value) : fallback;
}

std::string LocalizedTexts::getStringFromArray(const rapidjson::Value& value, const std::vector<int>& indices,
                                               const std::string& fallback) {
    const rapidjson::Value* current = &value;
    for (const int index : indices) {
        // Checked at each level before indexing. For [["a","b"],["c"]], the indices 0, 1 give "b",
        // while 1, 1 is out of range and returns the fallback.
        if (!current->IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= current->Size()) {
            return fallback;
        }
        current = &(*current)[static_cast<rapidjson::SizeType>(index)];
    }
    // Too few indices stop on an inner array, which also gives the fallback.
    return !indices.empty() && current->IsString() ? toString(*current) : fallback;
}

int LocalizedTexts::getStringArraySize(const std::string& key) const {
    const rapidjson::Value* value = find(key);
    return value && value->IsArray() ? static_cast<int>(value->Size()) : 0;
}
