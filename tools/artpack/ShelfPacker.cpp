/*
 * Packs in two passes: the sorted rectangles are dealt into shelves, then each whole shelf is put
 * into a part. Both passes handle indices into the given sizes, which is how the result keeps the
 * caller's order despite the sorting. The column packer has no placing logic of its own: it swaps
 * the axes, calls packShelves and swaps them back.
 */
#include "artpack/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace artpack {

namespace {

// Members are indices into the given sizes; width and height include the padding.
struct Shelf {
    std::vector<size_t> members;
    int width = 0;
    int height = 0;
};

} // namespace

PackedSheet packShelves(const std::vector<PackedRect>& sizes, int maxSide, int padding) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal heights go widest first, and a stable sort leaves equal sizes in the given order,
    // which keeps the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height : sizes[a].width > sizes[b].width;
    });
    std::vector<Shelf> shelves;
    for (const size_t i : order) {
        const int width = sizes[i].width + 2 * padding;
        // Only the newest shelf is tried. With maxSide 100 and padding 2, widths 50 and 40 take 54
        // + 44 = 98 and share a shelf; a further 10 would make 112 and opens the next.
        if (shelves.empty() || (!shelves.back().members.empty() && shelves.back().width + width > maxSide)) {
            shelves.emplace_back();
        }
        Shelf& shelf = shelves.back();
        shelf.members.push_back(i);
        shelf.width += width;
        shelf.height = std::max(shelf.height, sizes[i].height + 2 * padding);
    }
    PackedSheet sheet;
    sheet.rects = sizes;
    for (const Shelf& shelf : shelves) {
        // Rows come tallest first, so the first part with room is the fullest that still fits it.
        size_t part = 0;
        while (part < sheet.parts.size() && sheet.parts[part].height + shelf.height > maxSide) {
            ++part;
        }
        if (part == sheet.parts.size()) {
            sheet.parts.emplace_back();
        }
        PartSize& size = sheet.parts[part];
        int x = 0;
        for (const size_t i : shelf.members) {
            PackedRect& rect = sheet.rects[i];
            rect.x = x + padding;
            // size.height is still the bottom of the rows above here; it may grow only after the
            // whole shelf is placed.
            rect.y = size.height + padding;
            rect.part = static_cast<int>(part);
            x += rect.width + 2 * padding;
        }
        size.width = std::max(size.width, shelf.width);
        size.height += shelf.height;
    }
    return sheet;
}

PackedSheet packColumnsTurningWide(const std::vector<PackedRect>& sizes, int maxSide, int padding) {
    // Columns are shelves of the transposed sheet: pack every picture lying down, then stand it all up.
    std::vector<PackedRect> lying;
    for (const PackedRect& size : sizes) {
        const bool turn = size.width > size.height;
        const int standingWidth = turn ? size.height : size.width;
        const int standingHeight = turn ? size.width : size.height;
        // The standing height becomes the width, so a 100 x 30 picture and a 30 x 100 one both
        // enter as 100 x 30, but only the first is marked as turned. Sorting by height then puts
        // the widest columns first.
        lying.push_back({0, 0, standingHeight, standingWidth, turn});
    }
    const PackedSheet transposed = packShelves(lying, maxSide, padding);
    PackedSheet sheet;
    for (const PartSize& part : transposed.parts) {
        sheet.parts.push_back({part.height, part.width});
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackedRect& placed = transposed.rects[i];
        // x and y trade places to undo the transposing, while width and height come from the
        // input, because a PackedRect keeps the upright size even when rotated.
        sheet.rects.push_back({placed.y, placed.x, sizes[i].width, sizes[i].height, lying[i].rotated, placed.part});
    }
    return sheet;
}

} // namespace artpack
