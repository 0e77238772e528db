/*
 * Keeps one owned flag per catalogue index in memory and writes a flag to storage only when its
 * item is bought. Free items must be set before loading, because loading uses the current flag as
 * the fallback for a key with no saved value.
 */
#include "model/PurchaseFlags.h"

#include "storage/DataManager.h"

#include <algorithm>

// A negative count becomes an empty catalogue; converted directly to size_t it would ask for a
// huge one.
PurchaseFlags::PurchaseFlags(std::string keyPrefix, int count)
    : keyPrefix_(std::move(keyPrefix)), owned_(static_cast<size_t>(std::max(0, count)), false) {}

void PurchaseFlags::setFree(int index, bool free) {
    if (isValid(index)) {
        owned_[index] = free;
    }
}

void PurchaseFlags::load() {
    DataManager& store = DataManager::getInstance();
    for (int index = 0; index < static_cast<int>(owned_.size()); ++index) {
        // The cast turns the vector<bool> proxy into a plain bool.
        owned_[index] = store.loadData(key(index), static_cast<bool>(owned_[index]), true);
    }
}

bool PurchaseFlags::has(int index) const {
    return isValid(index) && owned_[index];
}

bool PurchaseFlags::buy(int index) {
    if (!isValid(index)) {
        return false;
    }
    owned_[index] = true;
    DataManager::getInstance().saveData(key(index), true, true);
    return true;
}

std::vector<int> PurchaseFlags::indicesWhere(bool owned) const {
    std::vector<int> indices;
    for (int index = 0; index < static_cast<int>(owned_.size()); ++index) {
        if (owned_[index] == owned) {
            indices.push_back(index);
        }
    }
    return indices;
}
