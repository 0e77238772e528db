/*
 * Keeps the toppings placed on a box as a list in placement order plus a count per topping, and
 * mirrors each change to the view when one is set. The list and the counts change together, so a
 * topping's count equals its occurrences in the list. Adding or removing a topping does not call
 * the change listener; ending the moving mode does, and so does a reset that clears something.
 */
#include "model/BlockToppingManager.h"

#include "engine/core/Log.h"

using namespace GameConstant;

BlockToppingManager::BlockToppingManager() {
    loadData();
}

bool BlockToppingManager::canAddTopping(int index) const {
    return index >= 0 && index < TOPPING_COUNT && counts_[index] < TOPPING_MAX_COPIES;
}

void BlockToppingManager::addTopping(int index) {
    if (!canAddTopping(index)) {
        engine::Log::warn("BlockToppingManager", "topping %d cannot be added", index);
        return;
    }
    placed_.push_back(index);
    ++counts_[index];
    if (view_) {
        view_->addTopping(index);
    }
}

void BlockToppingManager::removeLastTopping() {
    if (placed_.empty()) {
        return;
    }
    // The count is lowered first because the index is read from the entry that the next line
    // drops.
    --counts_[placed_.back()];
    placed_.pop_back();
    if (view_) {
        view_->removeLastTopping();
    }
}

void BlockToppingManager::changeToppingPosition(const engine::Vec2& scenePoint) {
    if (view_) {
        view_->moveLastTopping(scenePoint);
    }
}

void BlockToppingManager::setEnabledMovingTopping(bool enabled) {
    movingEnabled_ = enabled;
    if (view_) {
        view_->setEnabledMovingToppingUI(enabled);
    }
    if (!enabled && changeListener_) {
        changeListener_();
    }
}

void BlockToppingManager::reset() {
    if (view_) {
        view_->removeAllToppings();
    }
    movingEnabled_ = false;
    // Read before the list is cleared, so that resetting an empty box stays silent.
    const bool hadToppings = !placed_.empty();
    counts_.fill(0);
    placed_.clear();
    if (hadToppings && changeListener_) {
        changeListener_();
    }
}

void BlockToppingManager::restoreTopping(int index, int row, int column) {
    // addTopping() returns nothing, so growth of the list shows that it accepted the index.
    // Without this check, a refused third copy would shift the topping placed before it.
    const size_t before = placed_.size();
    addTopping(index);
    if (view_ && placed_.size() > before) {
        view_->placeLastTopping(row, column);
    }
}

bool BlockToppingManager::getToppingCell(int placed, int& row, int& column) const {
    return view_ != nullptr && placed >= 0 && placed < static_cast<int>(placed_.size()) &&
           view_->getToppingCell(placed, row, column);
}
