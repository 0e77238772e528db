/*
 * Resolves a font name and language to a font face by trying sources in a fixed order, and
 * remembers each answer. The setters change what those sources would give, so they discard the
 * remembered answers they affect. References handed out by resolve point into that cache and end
 * when a setter erases their entry.
 */
#include "engine/text/FontResolver.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/TextLanguage.h"

#include "engine/text/SystemFontFolder.h"

#include <iterator>

namespace engine {
namespace {

constexpr const char* kTag = "fonts";
constexpr const char* kDefaultPattern = "sans-serif";

} // namespace

void FontResolver::setSystemFontFolder(const std::string& folder) {
    systemFolder_ = folder;
    resolved_.clear();
}

void FontResolver::setStandIn(const std::string& fontName, const std::string& pattern, const std::string& language) {
    standIns_[{fontName, language}] = pattern;
    for (auto known = resolved_.begin(); known != resolved_.end();) {
        known = known->first.first == fontName ? resolved_.erase(known) : std::next(known);
    }
}

const FontFace& FontResolver::resolve(const std::string& fontName) {
    return resolve(fontName, TextLanguage::get());
}

const FontFace& FontResolver::resolve(const std::string& fontName, const std::string& language) {
    const Key key{fontName, language};
    const auto known = resolved_.find(key);
    if (known != resolved_.end()) {
        return known->second;
    }
    FontFace face;
    const std::string shipped = fontName.empty() ? "" : FileUtils::getInstance().fullPathForFilename(fontName);
    if (!shipped.empty()) {
        face.file = shipped;
    } else if (!systemFolder_.empty() && !(face = SystemFontFolder(systemFolder_).find(language)).empty()) {
        Log::info(kTag, "system font %s (face %d) stands in for %s in \"%s\"", face.file.c_str(), face.index,
                  fontName.c_str(), language.c_str());
    } else {
        auto standIn = standIns_.find(key);
        const bool ownStandIn = standIn != standIns_.end() && !language.empty();
        if (standIn == standIns_.end()) {
            standIn = standIns_.find({fontName, ""});
        }
        const std::string pattern = standIn != standIns_.end() ? standIn->second : kDefaultPattern;
        face = findInstalled(pattern);
        if (face.empty()) {
            Log::error(kTag, "no installed font for %s (pattern \"%s\")", fontName.c_str(), pattern.c_str());
        } else {
            Log::info(kTag, "font %s stands in for %s%s%s", face.file.c_str(), fontName.c_str(),
                      ownStandIn ? " in " : "", ownStandIn ? language.c_str() : "");
        }
    }
    // An empty face is stored too, so a missing font is searched for and logged once, until a
    // setter drops the entry.
    return resolved_.emplace(key, face).first->second;
}

} // namespace engine
