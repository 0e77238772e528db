/*
 * Turns property list XML into a tree of PlistValue. parsePlist lets tinyxml2 build the document,
 * picks the first element under <plist> and hands it to parseValue, which calls itself for array
 * items and dict values. The first failure sets the error text and ends the whole parse. Scalar
 * text is stored unconverted, so a malformed number is not detected here.
 */
#include "engine/core/Plist.h"

#include <tinyxml2.h>

#include <cstring>

namespace engine {
namespace {

// The top value has depth 0, so values down to depth 32 parse and one at 33 fails, which bounds
// the recursion.
constexpr int kMaxDepth = 32;

bool parseValue(const tinyxml2::XMLElement& element, PlistValue& value, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    const char* name = element.Name();
    const char* text = element.GetText();
    // GetText() is null for an empty element, which thus becomes an empty string.
    value.text = text != nullptr ? text : "";
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) {
        value.type = PlistValue::Type::String;
    } else if (std::strcmp(name, "real") == 0) {
        value.type = PlistValue::Type::Real;
    } else if (std::strcmp(name, "integer") == 0) {
        value.type = PlistValue::Type::Integer;
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        value.type = PlistValue::Type::Boolean;
        value.boolean = name[0] == 't';
    } else if (std::strcmp(name, "array") == 0) {
        value.type = PlistValue::Type::Array;
        for (const auto* child = element.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
            PlistValue item;
            if (!parseValue(*child, item, depth + 1, error)) {
                return false;
            }
            value.items.push_back(std::move(item));
        }
    } else if (std::strcmp(name, "dict") == 0) {
        value.type = PlistValue::Type::Dict;
        for (const auto* key = element.FirstChildElement(); key != nullptr; key = key->NextSiblingElement()) {
            if (std::strcmp(key->Name(), "key") != 0) {
                error = std::string("a dict holds <") + key->Name() + "> where a <key> belongs";
                return false;
            }
            // Keys and values are siblings, so each pass consumes two elements: the value is
            // parsed here, then key moves onto it and the loop step goes on to the next key.
            const auto* child = key->NextSiblingElement();
            if (child == nullptr) {
                error = "a dict key without a value";
                return false;
            }
            PlistValue entry;
            if (!parseValue(*child, entry, depth + 1, error)) {
                return false;
            }
            // Repeated keys are all kept, and find() returns the first of them.
            value.entries.emplace_back(key->GetText() != nullptr ? key->GetText() : "", std::move(entry));
            key = child;
        }
    } else {
        error = std::string("unknown element <") + name + ">";
        return false;
    }
    return true;
}

} // namespace

const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& entry : entries) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

bool parsePlist(std::string_view xml, PlistValue& root, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = document.ErrorStr() != nullptr ? document.ErrorStr() : "malformed XML";
        return false;
    }
    const auto* plist = document.FirstChildElement("plist");
    const auto* top = plist != nullptr ? plist->FirstChildElement() : nullptr;
    if (top == nullptr) {
        error = "no <plist> value";
        return false;
    }
    // Clears what a reused root held before. A parse that fails later can leave root partly
    // filled.
    root = PlistValue();
    return parseValue(*top, root, 0, error);
}

} // namespace engine
