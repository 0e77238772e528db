#pragma once

#include "artpack/Manifest.h"
#include "artpack/PlistWriter.h"

#include <string>

namespace artpack {

// No texture of a sheet is wider or higher: many phones refuse more than 2048 a side, and a texture
// this size (9.4 MB) is made room for within half a frame after a lost context. A sheet whose
// frames take more lies in parts.
constexpr int kMaxSheetSide = 1536;
// Clear pixels around every frame of a sheet.
constexpr int kFramePadding = 2;
// Written last, so that its presence means the whole pack is there.
constexpr const char* kStampFileName = "artpack.stamp";

// How the pack is laid out. The default is the plain pack: every frame upright and whole, format 2,
// WAV bodies. The others lay out the same pictures as a texture packer and an audio encoder would,
// so the game can be shown to draw and sound the same from real art.
struct PackOptions {
    // Pictures wider than tall stand upright in the texture, turned 90 degrees clockwise.
    bool rotate = false;
    // Fully transparent margins are cut off; the sheet keeps the offset and the original size.
    bool trim = false;
    // Format 3 for every other sheet (the second, the fourth, ...) instead of format 2 throughout.
    bool mixFormats = false;
    // Real MP3 files instead of WAV bodies under the .mp3 names.
    bool mp3 = false;
};

// Reads "rotated,trimmed" (any of rotated, trimmed, mixed-formats, in any order) into options.
bool parsePackLayout(const std::string& list, PackOptions& options, std::string& error);

// Draws and writes the whole pack under `outputDirectory`: each sheet's plist and PNG texture, the
// loose files and the sounds, at the manifest's paths. A sheet too large for one texture lies in
// parts: <name>.plist lists <name>.part2.plist, <name>.part3.plist and so on, each with its own
// texture. The same plan and options always give the same bytes. A picture that cannot be drawn,
// or a frame larger than a texture may be, fails it, with the entry named in error.
bool writeArtPack(const ArtPackPlan& plan, const std::string& outputDirectory, std::string& error,
                  const PackOptions& options = {});

} // namespace artpack
