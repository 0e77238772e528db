#pragma once

#include "model/BlockToppingView.h"

#include <vector>

// A topping view that keeps the indices of the toppings it shows, in order; moving them draws nothing.
class ToppingListView : public BlockToppingView {
public:
    void addTopping(int index) override { toppings.push_back(index); }
    void removeLastTopping() override { toppings.pop_back(); }
    void moveLastTopping(const engine::Vec2&) override {}
    void setEnabledMovingToppingUI(bool) override {}
    void removeAllToppings() override { toppings.clear(); }

    std::vector<int> toppings;
};
