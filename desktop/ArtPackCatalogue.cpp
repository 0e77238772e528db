/*
 * Turns the art-pack manifest into a plan, then lists the plan's pictures or loads its sheets into
 * the sprite-frame cache. loadArtPackPlan() has to succeed first, since the other two functions
 * read the plan it fills. Both skip language sheets by the same test, so the list and the loaded
 * sheets cover the same set.
 */
#include "desktop/ArtPackCatalogue.h"

#include "artpack/FoodTable.h"
#include "engine/core/SpriteFrameCache.h"

#include <fstream>
#include <sstream>

bool loadArtPackPlan(const std::string& manifestPath, const std::string& gameDataPath, artpack::ArtPackPlan& plan,
                     std::string& error) {
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        error = "cannot read the art-pack manifest " + manifestPath;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const artpack::FoodTable foods = artpack::FoodTable::fromGameDataFile(gameDataPath);
    if (!artpack::loadArtPackPlan(text.str(), foods, plan, error)) {
        // The parser has put its reason in error; the path is added in front.
        error = manifestPath + ": " + error;
        return false;
    }
    return true;
}

std::vector<CatalogueEntry> catalogueEntries(const artpack::ArtPackPlan& plan, const std::string& languageSheet) {
    std::vector<CatalogueEntry> entries;
    for (const artpack::Sheet& sheet : plan.sheets) {
        if (sheet.isLanguageSheet && sheet.name != languageSheet) {
            continue;
        }
        for (const artpack::Picture& frame : sheet.frames) {
            entries.push_back({frame.name, sheet.name, frame.width, frame.height});
        }
    }
    for (const artpack::Picture& file : plan.files) {
        // The empty sheet name is what makes isFile() true for the entry.
        entries.push_back({file.name, "", file.width, file.height});
    }
    return entries;
}

std::vector<std::string> loadSheets(const artpack::ArtPackPlan& plan, const std::string& languageSheet) {
    std::vector<std::string> failed;
    for (const artpack::Sheet& sheet : plan.sheets) {
        if (sheet.isLanguageSheet && sheet.name != languageSheet) {
            continue;
        }
        const std::string file = plan.sheetFolder + sheet.name + ".plist";
        if (!engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file)) {
            // A failure does not stop the loop, so one call reports every sheet that failed; an
            // empty result means all loaded.
            failed.push_back(file);
        }
    }
    return failed;
}
