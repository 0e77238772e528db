#pragma once

#include <vector>

namespace artpack {

// Width and height are always the upright picture's; a rotated one lies across in the texture
// (height wide, width high), turned 90 degrees clockwise.
struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool rotated = false;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> rects; // in the order of the sizes given
};

// Places rectangles in rows ("shelves"), tallest first, left to right, a new row when one is full,
// with `padding` clear pixels around each so that filtering never bleeds a neighbour in. The result
// depends only on the sizes, so the same list always packs the same way.
PackedSheet packShelves(const std::vector<PackedRect>& sizes, int maxWidth, int padding);

// The same in columns of at most `maxHeight`, every picture wider than tall turned to stand upright,
// as a texture packer that may rotate lays a sheet out: a wide picture would otherwise widen its
// whole column.
PackedSheet packColumnsTurningWide(const std::vector<PackedRect>& sizes, int maxHeight, int padding);

} // namespace artpack
