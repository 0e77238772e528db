#pragma once

#include "idle/TrillionItemInfo.h"

#include <array>

// The player's holding of one producer item, saved in the store as it changes.
class TrillionItem {
public:
    void init(int index);
    // A level that is absent or unreadable counts as 0 units.
    void load();
    // One more unit.
    void buy();
    // Upgrade 0-2 bought; others are ignored.
    void upgrade(int upgrade);

    int getIndex() const { return index_; }
    int getLevel() const { return level_; }
    bool isUpgraded(int upgrade) const;

private:
    int index_ = 0;
    int level_ = 0;
    std::array<bool, TrillionItemInfo::kUpgradeCount> upgrades_{};
};
