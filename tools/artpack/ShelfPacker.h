#pragma once

#include <vector>

namespace artpack {

// Width and height are always the upright picture's; a rotated one lies across in the texture
// (height wide, width high), turned 90 degrees clockwise. `part` is the texture it lies in.
struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool rotated = false;
    int part = 0;
};

struct PartSize {
    int width = 0;
    int height = 0;
};

// A sheet's frames over one or more textures ("parts"), none larger than the packer's side.
struct PackedSheet {
    std::vector<PartSize> parts;
    std::vector<PackedRect> rects; // in the order of the sizes given
};

// Places rectangles in rows ("shelves"), tallest first, left to right, a new row when one is full,
// with `padding` clear pixels around each so that filtering never bleeds a neighbour in. A row goes
// into the first part with room below for it, else into a new part, so that no part is wider or
// higher than maxSide. A rectangle larger than maxSide with its padding sticks out of its part:
// callers refuse those first. The result depends only on the sizes, so the same list always packs
// the same way.
PackedSheet packShelves(const std::vector<PackedRect>& sizes, int maxSide, int padding);

// The same in columns, every picture wider than tall turned to stand upright, as a texture packer
// that may rotate lays a sheet out: a wide picture would otherwise widen its whole column.
PackedSheet packColumnsTurningWide(const std::vector<PackedRect>& sizes, int maxSide, int padding);

} // namespace artpack
