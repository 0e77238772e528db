#pragma once

#include "artpack/Manifest.h"

#include <string>
#include <vector>

// One picture the game loads, as the art-pack manifest names it.
struct CatalogueEntry {
    std::string name;  // frame name, or the file's path under a resource root
    std::string sheet; // the sheet that should hold the frame; empty for a loose file
    int width = 0;
    int height = 0;

    bool isFile() const { return sheet.empty(); }
};

// The manifest read and expanded. False, with the reason in error, when it is missing or invalid.
bool loadArtPackPlan(const std::string& manifestPath, const std::string& gameDataPath, artpack::ArtPackPlan& plan,
                     std::string& error);

// Every frame of the fixed sheets and of one language sheet, then every loose file, in manifest order.
std::vector<CatalogueEntry> catalogueEntries(const artpack::ArtPackPlan& plan, const std::string& languageSheet);

// Loads the fixed sheets and the one language sheet into the sprite-frame cache, as the game does at
// start-up. Returns the sheets that could not be loaded.
std::vector<std::string> loadSheets(const artpack::ArtPackPlan& plan, const std::string& languageSheet);

// The sheet English and Japanese use.
inline constexpr const char* DEFAULT_LANGUAGE_SHEET = "lang_ja";
