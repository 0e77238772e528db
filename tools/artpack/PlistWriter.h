#pragma once

#include "artpack/ShelfPacker.h"

#include <string>
#include <vector>

namespace artpack {

struct SheetFrame {
    std::string name;
    PackedRect rect;
};

// The property list of one sheet in the common sprite-sheet layout (format 2): a "frames" dictionary
// with frame, offset, rotated, sourceColorRect and sourceSize per frame (never trimmed or rotated),
// and "metadata" with the format, the texture's file name and its size. Frames are sorted by name.
std::string sheetPlist(const std::string& textureFileName, int textureWidth, int textureHeight,
                       std::vector<SheetFrame> frames);

} // namespace artpack
