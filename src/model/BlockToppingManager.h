#pragma once

#include "model/BlockToppingView.h"
#include "model/GameConstant.h"

#include <array>
#include <functional>
#include <vector>

// The toppings placed on the current box, at most two copies of each, in placement order. It keeps
// the counts and drives the board view, which draws them.
class BlockToppingManager {
public:
    BlockToppingManager();

    // The view of the current game; not owned, null for none.
    void setup(BlockToppingView* view) { view_ = view; }

    // False for an index outside 0-6 and for a topping already placed twice.
    bool canAddTopping(int index) const;
    // Precondition checked by the caller: canAddTopping(index). Otherwise nothing happens.
    void addTopping(int index);
    // Nothing happens, and the view is not called, when no topping is placed.
    void removeLastTopping();
    void changeToppingPosition(const engine::Vec2& scenePoint);

    // While enabled, touches move the last placed topping.
    void setEnabledMovingTopping(bool enabled);
    bool isEnabledMovingTopping() const { return movingEnabled_; }

    void reset();

    // Told when the placed toppings settle: a topping kept or taken back, or all removed.
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }
    // Places a kept topping on its kept cell; ignored when canAddTopping(index) is false.
    void restoreTopping(int index, int row, int column);
    // The cell of placed topping `placed`, false when the view does not know it.
    bool getToppingCell(int placed, int& row, int& column) const;

    const std::vector<int>& getPlacedToppings() const { return placed_; }

    // Placed toppings are not persisted.
    void saveData() {}
    void loadData() {}

private:
    BlockToppingView* view_ = nullptr;
    bool movingEnabled_ = false;
    std::array<int, GameConstant::TOPPING_COUNT> counts_{};
    std::vector<int> placed_;
    std::function<void()> changeListener_;
};
