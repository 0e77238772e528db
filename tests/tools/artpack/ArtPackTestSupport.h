/*
 * Loads the project's real manifest and game data into a plan that the art pack tests compare
 * their files with, and searches that plan by frame name. The text reader feeds the manifest to
 * the plan loader, which also needs the food table. The plan is built anew on each call, so tests
 * share no state through it.
 */
#pragma once

#include "artpack/FoodTable.h"
#include "artpack/Manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace artpack_test {

// Binary mode keeps every byte, which the sound tests rely on. A file that can't be opened gives
// an empty string, not an error.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string projectGameDataPath() {
    return KOBARU_SOURCE_DIR "/assets/data/game_data.json";
}

inline artpack::FoodTable projectFoods() {
    return artpack::FoodTable::fromGameDataFile(projectGameDataPath());
}

// The project's manifest, expanded as the build expands it.
inline artpack::ArtPackPlan projectPlan() {
    artpack::ArtPackPlan plan;
    std::string error;
    EXPECT_TRUE(
        artpack::loadArtPackPlan(readText(KOBARU_SOURCE_DIR "/assets/art/manifest.json"), projectFoods(), plan, error))
        << error;
    return plan;
}

// Every frame of the plan by name, with the sheets that hold it.
inline std::map<std::string, std::vector<std::string>> sheetsByFrame(const artpack::ArtPackPlan& plan) {
    std::map<std::string, std::vector<std::string>> sheets;
    for (const artpack::Sheet& sheet : plan.sheets) {
        for (const artpack::Picture& frame : sheet.frames) {
            sheets[frame.name].push_back(sheet.name);
        }
    }
    return sheets;
}

// Returns the first match in sheet order, or null. The pointer leads into the plan, so the plan
// must outlive it unchanged.
inline const artpack::Picture* findFrame(const artpack::ArtPackPlan& plan, const std::string& name) {
    for (const artpack::Sheet& sheet : plan.sheets) {
        for (const artpack::Picture& frame : sheet.frames) {
            if (frame.name == name) {
                return &frame;
            }
        }
    }
    return nullptr;
}

} // namespace artpack_test
