#pragma once

#include <array>
#include <cstdint>

// One producer item's row of the idle table.
struct TrillionItemInfo {
    static constexpr int kCustomCostCount = 20;
    static constexpr int kUpgradeCount = 3;

    int64_t produceAmount = 0;    // score per second per unit
    int64_t produceLv10Bonus = 0; // extra score per second for every full ten units
    int64_t baseCost = 0;         // price of the first unit
    bool hasCustomCost = false;
    std::array<int64_t, kCustomCostCount> customIncCost{}; // price increments of units 2-21
    std::array<int32_t, 2> incCostLevel{};
    std::array<float, 2> incCostRatio{};
    std::array<int32_t, kUpgradeCount> upgradeUnlockLevel{}; // units before upgrade 1, 2, 3 can be bought
    std::array<int32_t, kUpgradeCount> upgradeCost{};

    int64_t getProduceRate(int64_t units) const;
    // The price growth of step n (2 for the second unit).
    float getIncCostRatio(int64_t step) const;
    // The price of the next unit once `level` units are owned.
    int64_t getCost(int64_t level) const;
};
