#pragma once

#include "engine/core/Vec2.h"

// What the topping placement asks of the board view that draws the toppings of a finished box.
class BlockToppingView {
public:
    virtual ~BlockToppingView() = default;

    // Draws a new copy of the topping; it becomes the last placed one.
    virtual void addTopping(int index) = 0;
    virtual void removeLastTopping() = 0;
    // Snaps the last placed topping to the cell under a scene point when its footprint fits there
    // and does not overlap a copy of the same topping.
    virtual void moveLastTopping(const engine::Vec2& scenePoint) = 0;
    virtual void setEnabledMovingToppingUI(bool enabled) = 0;
    virtual void removeAllToppings() = 0;
    // The cell under the anchor of placed topping `placed` (placement order); false when unknown.
    virtual bool getToppingCell(int /*placed*/, int& /*row*/, int& /*column*/) const { return false; }
    // Puts the last placed topping back on a kept cell when its footprint fits there.
    virtual void placeLastTopping(int /*row*/, int /*column*/) {}
};
