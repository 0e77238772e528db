#pragma once

#include "engine/core/Node.h"

class ToppingData;

namespace engine {
class Sprite;
}

// One topping placed on the finished box. It is anchored to a board cell, the lower-left cell of its
// footprint, which grows right and up from there (row 0 is the top row):
//
//   size (2, 2) anchored at (1, 2):   row 0  . . X X
//                                     row 1  . . A X
//
// Colour and opacity cascade to its picture, so the board can gray it.
class ToppingImage : public engine::Node {
public:
    static constexpr int PICTURE_Z_ORDER = 2005;
    // The picture's lower edge sits this far below the cell centre, before the topping's own offset.
    static constexpr float PICTURE_DROP = 60;

    // The position is taken unchecked. Null when the data is null.
    static ToppingImage* create(const ToppingData* data, int row, int column);
    using engine::Node::init;
    bool init(const ToppingData* data, int row, int column);

    const ToppingData* getToppingData() const { return data_; }
    int getToppingIndex() const;
    int getPlaceOrder() const;
    // Width and height in cells.
    engine::Size getSize() const;
    // (row, column) of the anchor cell.
    engine::Vec2 getPosIndex() const { return posIndex_; }

    bool isInPos(int row, int column) const;
    // Whether the footprint stays inside the grid when anchored there. Rows below the grid are not
    // checked: the board never passes one.
    bool isValidPos(int row, int column) const;
    // Moves the anchor when isValidPos allows it.
    bool setPosIndex(int row, int column);
    // For the board's own placements (the fallback cell of a new topping, undoing a refused move).
    void setPosIndexUnchecked(int row, int column);

    engine::Sprite* getPicture() const { return picture_; }

private:
    const ToppingData* data_ = nullptr;
    engine::Vec2 posIndex_;
    engine::Sprite* picture_ = nullptr;
};
