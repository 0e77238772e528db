#pragma once

#include "engine/core/Rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One frame as a sheet describes it.
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// The frames of one property-list sprite sheet and the texture file it names (empty if it names none).
struct SpriteSheet {
    std::string textureFileName;
    std::vector<SheetFrame> frames;
    // Further sheet files, beside this one, whose frames and textures belong to this sheet: a sheet
    // too large for one texture on a phone lies in several.
    std::vector<std::string> parts;
};

// Reads a sheet in any of the common layouts: format 0 (x, y, width, height, offsetX, offsetY,
// originalWidth, originalHeight), formats 1 and 2 (frame, offset, rotated, sourceSize) and format 3
// (textureRect, textureRotated, spriteOffset, spriteSourceSize, aliases). All or nothing: one bad
// frame (malformed, or trimmed and offset so that it sticks out of its original size) rejects the
// sheet, with the reason in error. The metadata may list the sheet's parts ("parts", an array of
// file names).
bool parseSpriteSheet(std::string_view xml, SpriteSheet& sheet, std::string& error);

} // namespace engine
