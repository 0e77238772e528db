#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <string>
#include <utility>

// One topping of the catalogue. Its footprint grows right and up from the anchor cell:
//
//   size (2, 2)   [ ][ ]
//                 [A][ ]    A = anchor cell
class ToppingData {
public:
    ToppingData(int index, int placeOrder, int price, std::string name, std::string description,
                const engine::Vec2& position, const engine::Size& size)
        : index_(index), placeOrder_(placeOrder), price_(price), description_(std::move(description)),
          name_(std::move(name)), position_(position), size_(size) {}

    int getIndex() const { return index_; }
    // Added to the z order of the row the topping is drawn in.
    int getPlaceOrder() const { return placeOrder_; }
    int getPrice() const { return price_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getName() const { return name_; }
    // Offset of the picture from the anchor cell, in points.
    const engine::Vec2& getPosition() const { return position_; }
    // Footprint in cells: width columns to the right, height rows upward.
    const engine::Size& getSize() const { return size_; }

private:
    int index_;
    int placeOrder_;
    int price_;
    std::string description_;
    std::string name_;
    engine::Vec2 position_;
    engine::Size size_;
};
