/*
 * Derives an item's income and next-unit price from its table row. The price is replayed from the
 * first unit on each call, so the work grows with the level asked for.
 */
#include "idle/TrillionItemInfo.h"

#include "idle/SaturatingMath.h"

int64_t TrillionItemInfo::getProduceRate(int64_t units) const {
    int64_t rate = saturating::multiply(produceAmount, units);
    if (units >= 2) {
        rate = saturating::add(rate, saturating::multiply(units / 10, produceLv10Bonus));
    }
    return rate;
}

float TrillionItemInfo::getIncCostRatio(int64_t step) const {
    return step <= incCostLevel[0] ? incCostRatio[0] : incCostRatio[1];
}

int64_t TrillionItemInfo::getCost(int64_t level) const {
    int64_t cost = baseCost;
    if (!hasCustomCost) {
        for (int64_t k = 0; k < level && cost != saturating::kMax; ++k) {
            cost = saturating::fromReal(static_cast<float>(cost) * getIncCostRatio(k + 2));
        }
        return cost;
    }
    int64_t step = 0;
    double delta = 0.0;
    for (int64_t k = 0; k < level && cost != saturating::kMax; ++k) {
        if (k < kCustomCostCount) {
            delta = static_cast<double>(customIncCost[k]) - static_cast<double>(step);
            step = customIncCost[k];
        } else {
            // Past the listed increments the step keeps accelerating: increments of 100 and then
            // 120 leave delta at 20, a ratio of 1.5 makes it 30, and the next step is 150.
            delta *= getIncCostRatio(k + 2);
            step = saturating::fromReal(static_cast<double>(step) + delta);
        }
        cost = saturating::add(cost, step);
    }
    return cost;
}
