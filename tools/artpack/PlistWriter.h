#pragma once

#include "artpack/ShelfPacker.h"

#include <string>
#include <vector>

namespace artpack {

// One frame of a sheet: where its kept pixels lie in the texture (rect; upright size and rotated
// flag), the untrimmed picture's size and where the kept box starts inside it (y down).
struct SheetFrame {
    std::string name;
    PackedRect rect;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int trimLeft = 0;
    int trimTop = 0;
};

// The two layouts texture packers write today: 2 (frame, offset, rotated, sourceColorRect,
// sourceSize) and 3 (textureRect, textureRotated, spriteOffset, spriteSize, spriteSourceSize, aliases).
enum class PlistFormat { Format2 = 2, Format3 = 3 };

// The property list of one sheet: a "frames" dictionary sorted by name and "metadata" with the
// format, the further sheet files the sheet lies in (when there are any), the texture's file name
// and its size. The offset is the kept box's centre from the untrimmed picture's centre, y up (half
// pixels where the margins differ by an odd number).
std::string sheetPlist(const std::string& textureFileName, int textureWidth, int textureHeight,
                       std::vector<SheetFrame> frames, PlistFormat format = PlistFormat::Format2,
                       const std::vector<std::string>& parts = {});

} // namespace artpack
