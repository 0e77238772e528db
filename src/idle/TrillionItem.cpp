/*
 * Keeps one item's level and owned upgrades and writes each purchase to the store at once, under
 * keys built from the index given to init(), which therefore has to come before load(), buy() and
 * upgrade().
 */
#include "idle/TrillionItem.h"

#include "storage/DataManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

std::string levelKey(int index) {
    char key[48];
    std::snprintf(key, sizeof key, "TRILLION_KEY_ITEM_LEVEL[%d]", index);
    return key;
}

std::string upgradeKey(int index, int upgrade) {
    char key[56];
    std::snprintf(key, sizeof key, "TRILLION_KEY_ITEM_UPGRADE[%d][%d]", index, upgrade);
    return key;
}

} // namespace

void TrillionItem::init(int index) {
    index_ = index;
    upgrades_.fill(false);
}

void TrillionItem::load() {
    DataManager& store = DataManager::getInstance();
    // A negative stored level counts as 0.
    level_ = std::max(store.loadData(levelKey(index_), 0, true), 0);
    for (int u = 0; u < TrillionItemInfo::kUpgradeCount; ++u) {
        upgrades_[u] = store.loadData(upgradeKey(index_, u), false, true);
    }
}

void TrillionItem::buy() {
    // At the top of the int range the purchase is dropped, so the level cannot overflow.
    if (level_ == std::numeric_limits<int>::max()) {
        return;
    }
    ++level_;
    DataManager::getInstance().saveData(levelKey(index_), level_, true);
}

void TrillionItem::upgrade(int upgrade) {
    if (upgrade < 0 || upgrade >= TrillionItemInfo::kUpgradeCount) {
        return;
    }
    upgrades_[upgrade] = true;
    DataManager::getInstance().saveData(upgradeKey(index_, upgrade), true, true);
}

bool TrillionItem::isUpgraded(int upgrade) const {
    // The range test comes first, so an unknown upgrade reads as not owned without touching the
    // array.
    return upgrade >= 0 && upgrade < TrillionItemInfo::kUpgradeCount && upgrades_[upgrade];
}
