#pragma once

#include <vector>

namespace artpack {

struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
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

} // namespace artpack
