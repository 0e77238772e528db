/*
 * Packs rectangles by filling one shelf after another from a sorted order and growing the sheet as
 * it goes. Column packing has no placement logic of its own: it swaps the axes of its input, runs
 * the shelf packer and swaps the result back. Both return rectangles at the same indexes as the
 * input.
 */
#include "artpack/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace artpack {

PackedSheet packShelves(const std::vector<PackedRect>& sizes, int maxWidth, int padding) {
    PackedSheet sheet;
    sheet.rects = sizes;
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted, not rectangles, so results keep the caller's order; the stable sort
    // settles equal sizes by input position.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height : sizes[a].width > sizes[b].width;
    });
    // The limit grows to the widest picture, so one always fits on an empty shelf: 300 pixels with
    // padding 2 raise a limit of 256 to 304.
    for (const PackedRect& size : sizes) {
        maxWidth = std::max(maxWidth, size.width + 2 * padding);
    }
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (const size_t i : order) {
        PackedRect& rect = sheet.rects[i];
        if (x + rect.width + 2 * padding > maxWidth) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        rect.x = x + padding;
        rect.y = shelfTop + padding;
        x += rect.width + 2 * padding;
        shelfHeight = std::max(shelfHeight, rect.height + 2 * padding);
        sheet.width = std::max(sheet.width, x);
    }
    sheet.height = shelfTop + shelfHeight;
    return sheet;
}

PackedSheet packColumnsTurningWide(const std::vector<PackedRect>& sizes, int maxHeight, int padding) {
    // Columns are shelves of the transposed sheet: pack every picture lying down, then stand it all up.
    std::vector<PackedRect> lying;
    for (const PackedRect& size : sizes) {
        const bool turn = size.width > size.height;
        const int standingWidth = turn ? size.height : size.width;
        const int standingHeight = turn ? size.width : size.height;
        // The standing height becomes the shelf width: 100x40 and 40x100 both go in as 100x40, and
        // only the first is marked as turned.
        lying.push_back({0, 0, standingHeight, standingWidth, turn});
    }
    const PackedSheet transposed = packShelves(lying, maxHeight, padding);
    PackedSheet sheet;
    sheet.width = transposed.height;
    sheet.height = transposed.width;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackedRect& placed = transposed.rects[i];
        sheet.rects.push_back({placed.y, placed.x, sizes[i].width, sizes[i].height, lying[i].rotated});
    }
    return sheet;
}

} // namespace artpack
