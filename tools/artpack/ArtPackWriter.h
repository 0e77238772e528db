#pragma once

#include "artpack/Manifest.h"

#include <string>

namespace artpack {

// Widest texture the packer fills before it starts a new row.
constexpr int kMaxSheetWidth = 2048;
// Clear pixels around every frame of a sheet.
constexpr int kFramePadding = 2;
// Written last, so that its presence means the whole pack is there.
constexpr const char* kStampFileName = "artpack.stamp";

// Draws and writes the whole pack under `outputDirectory`: each sheet's plist and PNG texture, the
// loose files and the sounds, at the manifest's paths. The same plan always gives the same bytes.
// A picture that cannot be drawn fails it, with the entry named in error.
bool writeArtPack(const ArtPackPlan& plan, const std::string& outputDirectory, std::string& error);

} // namespace artpack
