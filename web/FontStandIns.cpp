/*
 * Turns the font list of a JSON manifest into substitute families on a resolver: for each font the
 * general family first, then the ones for single languages. An entry without a usable name or
 * family costs a warning and is passed over, so the remaining fonts are still set.
 */
#include "web/FontStandIns.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <rapidjson/document.h>

#include <string>

namespace {

constexpr const char* kTag = "web";
constexpr const char* kManifest = "art/manifest.json";

// Null stands for an absent member and for one of another type alike. The text belongs to the
// document and is valid only as long as that is.
const char* stringMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString() ? member->value.GetString() : nullptr;
}

} // namespace

bool setFontStandIns(engine::FontResolver& resolver) {
    rapidjson::Document manifest;
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(kManifest);
    manifest.Parse(text.c_str(), text.size());
    const auto fonts = manifest.IsObject() ? manifest.FindMember("fonts") : manifest.MemberEnd();
    if (manifest.HasParseError() || fonts == manifest.MemberEnd() || !fonts->value.IsArray()) {
        engine::Log::error(kTag, "no font stand-ins: %s has no font list", kManifest);
        return false;
    }
    for (const rapidjson::Value& font : fonts->value.GetArray()) {
        const char* name = font.IsObject() ? stringMember(font, "name") : nullptr;
        const char* family = name != nullptr ? stringMember(font, "standIn") : nullptr;
        if (family == nullptr) {
            engine::Log::warn(kTag, "a font of %s without a name or stand-in is left out", kManifest);
            continue;
        }
        resolver.setStandIn(name, family);
        const auto byLanguage = font.FindMember("standInByLanguage");
        if (byLanguage == font.MemberEnd() || !byLanguage->value.IsObject()) {
            continue;
        }
        // The key is the language and the value the family: {"ja": "X"} becomes setStandIn(name,
        // "X", "ja").
        for (const auto& language : byLanguage->value.GetObject()) {
            if (language.value.IsString()) {
                resolver.setStandIn(name, language.value.GetString(), language.name.GetString());
            }
        }
    }
    return true;
}
