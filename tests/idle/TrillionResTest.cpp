/*
 * Feeds TrillionRes tables as XML text and through init, then reads back its public fields and
 * item rows. The first test fixes how table-wide values, defaults and repeated item rows combine,
 * the next two cover damaged, absent and oversized input. The last loads the table in the source
 * tree and checks relations between its values, such as rising costs, so that the numbers can be
 * tuned without rewriting the test as long as those relations hold.
 */
#include "IdleSandbox.h"

#include "idle/TrillionRes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The last three elements, ItemUpgradeUnlockLevel, IncCostLevel and IncCostRatio, are defaults for
// the item rows; a row may carry its own.
const std::string kValues = "<BaseProduceAmount>3</BaseProduceAmount>"
                            "<ItemUpgradeBonus>2,3,5</ItemUpgradeBonus>"
                            "<TapScore>1,2,3,4,5,6</TapScore>"
                            "<TapCost>0,10,20,30,40,50</TapCost>"
                            "<TapUpgradeUnlockCount>0,5,6,7,8,9</TapUpgradeUnlockCount>"
                            "<TapProduceAmount>0,1,2,3,4,5</TapProduceAmount>"
                            "<MaxSleepHour>8</MaxSleepHour><SleepFirstHour>2</SleepFirstHour>"
                            "<SleepRatio>4</SleepRatio><FeverSecond>30</FeverSecond><FeverRatio>2.5</FeverRatio>"
                            "<ItemUpgradeUnlockLevel>10,25,50</ItemUpgradeUnlockLevel>"
                            "<IncCostLevel>50,100</IncCostLevel><IncCostRatio>1.15,1.1</IncCostRatio>";

} // namespace

TEST(TrillionRes, ReadsTheValuesAndTheItemRowsOverTheDefaults) {
    TrillionRes table;
    // Ids start at 1, so Id 1 is read back as item 0 and Id 10 as item 9. The row named Other
    // counts like an Item. Ids 0 and 11 lie just outside the range, and loading must get past them
    // to the last row, which changes item 0 once more.
    table.loadXMLText(idleTable(kValues, "<Item><Id>1</Id><ProduceAmount>7</ProduceAmount>"
                                         "<ProduceAmountLv10Bonus>70</ProduceAmountLv10Bonus><BaseCost>15</BaseCost>"
                                         "<ItemUpgradeCost>100,200,300</ItemUpgradeCost>"
                                         "<IncCostRatio>1.5</IncCostRatio></Item>"
                                         "<Other><Id>10</Id><ItemUpgradeUnlockLevel>1,2,3</ItemUpgradeUnlockLevel>"
                                         "<CustomIncCost>4,5</CustomIncCost></Other>"
                                         "<Item><Id>0</Id><BaseCost>9</BaseCost></Item>"
                                         "<Item><Id>11</Id><BaseCost>9</BaseCost></Item>"
                                         "<Item><Id>1</Id><BaseCost>16</BaseCost></Item>"));
    EXPECT_EQ(table.baseProduceAmount, 3);
    EXPECT_EQ(table.itemUpgradeBonus, (std::array<int32_t, 3>{2, 3, 5}));
    EXPECT_EQ(table.tapScore, (std::array<int64_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(table.tapCost[5], 50);
    EXPECT_EQ(table.tapUpgradeUnlockCount[1], 5);
    EXPECT_EQ(table.tapProduceAmount[2], 2);
    // The table gives hours and the field holds seconds: 8 becomes 28800.
    EXPECT_EQ(table.maxSleep, 8 * 3600);
    EXPECT_EQ(table.sleepFirst, 2 * 3600);
    EXPECT_EQ(table.sleepRatio, 4);
    EXPECT_EQ(table.feverSecond, 30);
    EXPECT_FLOAT_EQ(table.feverRatio, 2.5f);

    const TrillionItemInfo& first = table.getItemInfo(0);
    EXPECT_EQ(first.produceAmount, 7) << "a later row of the same id overrides only what it names";
    EXPECT_EQ(first.produceLv10Bonus, 70);
    EXPECT_EQ(first.baseCost, 16);
    EXPECT_EQ(first.upgradeCost, (std::array<int32_t, 3>{100, 200, 300}));
    EXPECT_EQ(first.upgradeUnlockLevel, (std::array<int32_t, 3>{10, 25, 50}));
    EXPECT_EQ(first.incCostLevel, (std::array<int32_t, 2>{50, 100}));
    // The first row for Id 1 set 1.5, but each row starts by taking the table-wide lists, so the
    // second one, which names no ratio, brings 1.15 back. Fields without such a default, like
    // upgradeCost, keep what the first row gave.
    EXPECT_FLOAT_EQ(first.incCostRatio[0], 1.15f) << "the later row copied the defaults in again";
    EXPECT_FALSE(first.hasCustomCost);

    const TrillionItemInfo& last = table.getItemInfo(9);
    EXPECT_EQ(last.upgradeUnlockLevel, (std::array<int32_t, 3>{1, 2, 3}));
    // Follows from the row having a CustomIncCost element; the entries after the two it lists stay
    // zero.
    EXPECT_TRUE(last.hasCustomCost);
    EXPECT_EQ(last.customIncCost[0], 4);
    EXPECT_EQ(last.customIncCost[1], 5);
    EXPECT_EQ(last.customIncCost[2], 0);

    const TrillionItemInfo& unnamed = table.getItemInfo(4);
    EXPECT_EQ(unnamed.baseCost, 0) << "a row no element names stays zero";
    // The defaults reach only rows that some element names, so even the table-wide 10, 25, 50 is
    // absent here.
    EXPECT_EQ(unnamed.upgradeUnlockLevel, (std::array<int32_t, 3>{0, 0, 0}));
}

TEST(TrillionRes, ADamagedOrAbsentTableLeavesEverythingZero) {
    // Empty text, a wrong root element, a table cut short and bytes that are not valid UTF-8. The
    // cut at 120 characters falls right after the TapScore element, so a zero tapScore shows that
    // nothing is taken from the readable front of a broken table.
    for (const std::string& text : {std::string(""), std::string("<table><MaxSleepHour>8</MaxSleepHour></table>"),
                                    idleTable(kValues).substr(0, 120), std::string("\xFF\xFE<data>")}) {
        TrillionRes table;
        table.loadXMLText(text);
        EXPECT_EQ(table.maxSleep, 0);
        EXPECT_EQ(table.sleepRatio, 0);
        EXPECT_EQ(table.tapScore, (std::array<int64_t, 6>{}));
        EXPECT_EQ(table.getItemInfo(0).baseCost, 0);
    }
    // The sandbox's asset root has no table until useTable writes one, so init finds no file.
    IdleSandbox sandbox;
    TrillionRes missing;
    missing.init();
    EXPECT_EQ(missing.maxSleep, 0);
    EXPECT_EQ(missing.getItemInfo(9).produceAmount, 0);
}

TEST(TrillionRes, HoursBeyondTheSecondsFieldClamp) {
    TrillionRes table;
    table.loadXMLText(idleTable("<MaxSleepHour>99999999999</MaxSleepHour><SleepFirstHour>-99999999999</SleepFirstHour>"
                                "<SleepRatio>99999999999</SleepRatio>"));
    // 596523 is the largest number of whole hours whose seconds fit in 32 bits: 2147482800, while
    // one hour more would pass 2147483647. The clamp is therefore on the hours, before the
    // multiplication. The ratio is not multiplied and stops at the 32-bit limit itself.
    EXPECT_EQ(table.maxSleep, 596523 * 3600);
    EXPECT_EQ(table.sleepFirst, -596523 * 3600);
    EXPECT_EQ(table.sleepRatio, 2147483647);
}

// The shipped table: every element present, every value the economy divides by or indexes with usable.
TEST(TrillionRes, TheShippedTableLoadsWithASensibleEconomy) {
    IdleSandbox sandbox;
    // Must come after the sandbox is built, because its constructor points the resource root at
    // its own directory.
    engine::FileUtils::getInstance().setResourceRoots({std::string(KOBARU_SOURCE_DIR) + "/assets"});
    TrillionRes table;
    table.init();
    EXPECT_EQ(table.baseProduceAmount, 1);
    EXPECT_EQ(table.maxSleep, 8 * 3600);
    EXPECT_EQ(table.sleepFirst, 2 * 3600);
    EXPECT_GE(table.sleepRatio, 1) << "the divisor of the time away beyond the first hours";
    EXPECT_LT(table.sleepFirst, table.maxSleep);
    EXPECT_EQ(table.feverSecond, 30);
    EXPECT_FLOAT_EQ(table.feverRatio, 2.0f);
    EXPECT_EQ(table.itemUpgradeBonus, (std::array<int32_t, 3>{2, 3, 5}));
    // Starts at 1 since each level is compared with the one before; every step must rise strictly.
    for (int level = 1; level < TrillionRes::kTapLevelCount; ++level) {
        EXPECT_GT(table.tapScore[level], table.tapScore[level - 1]) << level;
        EXPECT_GT(table.tapCost[level], table.tapCost[level - 1]) << level;
        EXPECT_GT(table.tapUpgradeUnlockCount[level], table.tapUpgradeUnlockCount[level - 1]) << level;
        EXPECT_GT(table.tapProduceAmount[level], table.tapProduceAmount[level - 1]) << level;
    }
    EXPECT_GT(table.tapScore[0], 0);
    for (int i = 0; i < TrillionRes::kItemCount; ++i) {
        const TrillionItemInfo& info = table.getItemInfo(i);
        EXPECT_GT(info.produceAmount, 0) << "item " << i;
        EXPECT_GT(info.baseCost, 0) << "item " << i;
        EXPECT_EQ(info.upgradeUnlockLevel, (std::array<int32_t, 3>{10, 25, 50})) << "item " << i;
        EXPECT_EQ(info.incCostLevel, (std::array<int32_t, 2>{50, 100})) << "item " << i;
        EXPECT_FLOAT_EQ(info.incCostRatio[0], 1.15f) << "item " << i;
        EXPECT_FLOAT_EQ(info.incCostRatio[1], 1.1f) << "item " << i;
        for (int u = 0; u < 3; ++u) {
            // The first upgrade must cost more than a tenth of the base cost, in whole numbers,
            // and each later one more than the upgrade before it.
            EXPECT_GT(info.upgradeCost[u], u == 0 ? info.baseCost / 10 : info.upgradeCost[u - 1]) << "item " << i;
        }
        if (i > 0) {
            const TrillionItemInfo& before = table.getItemInfo(i - 1);
            // Each item must cost and produce more than five times what its predecessor does;
            // after a base cost of 100, 500 would fail and 501 pass.
            EXPECT_GT(info.baseCost, before.baseCost * 5) << "item " << i;
            EXPECT_GT(info.produceAmount, before.produceAmount * 5) << "item " << i;
        }
    }
    // Item 0 must bring its own cost list, rising strictly through all its entries; a shorter list
    // would leave zeros at the end and fail here.
    EXPECT_TRUE(table.getItemInfo(0).hasCustomCost);
    for (int k = 1; k < TrillionItemInfo::kCustomCostCount; ++k) {
        EXPECT_GT(table.getItemInfo(0).customIncCost[k], table.getItemInfo(0).customIncCost[k - 1]) << k;
    }
}
