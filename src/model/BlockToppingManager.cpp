/*
 * Keeps the order of the placed toppings and the number of copies of each in step, and mirrors
 * changes to a view when one is attached. Adding and removing update both records before the view
 * is told, so the bookkeeping also works with no view.
 */
#include "model/BlockToppingManager.h"

#include "engine/core/Log.h"

using namespace GameConstant;

BlockToppingManager::BlockToppingManager() {
    loadData();
}

bool BlockToppingManager::canAddTopping(int index) const {
    // The range tests come first, so counts_ is not read out of bounds.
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
    // The count drops first because pop_back() discards the index it needs.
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
}

void BlockToppingManager::reset() {
    if (view_) {
        view_->removeAllToppings();
    }
    movingEnabled_ = false;
    counts_.fill(0);
    placed_.clear();
}
