/*
 * Checks the idle game's rules: credit for time away, production, prices, taps, bad indices,
 * stored progress and number texts. Most tests give an IdleSandbox a small table, call start() for
 * a Trillion and compare the score with a sum worked out from that table. The sandbox holds the
 * clock, so tests move sandbox.now instead of waiting. Stored data links one start() to the next,
 * which is why saving, moving the clock and starting again must come in that order.
 */
#include "IdleSandbox.h"

#include "storage/DataManager.h"

#include <gtest/gtest.h>

namespace {

constexpr int kHour = 3600;

std::string sleepTable(int maxHours, int firstHours, const char* ratio) {
    std::string values = "<MaxSleepHour>" + std::to_string(maxHours) + "</MaxSleepHour><SleepFirstHour>" +
                         std::to_string(firstHours) + "</SleepFirstHour>";
    if (ratio != nullptr) {
        values += std::string("<SleepRatio>") + ratio + "</SleepRatio>";
    }
    return idleTable(values);
}

// Score per second = BaseProduceAmount, taps of 1, 2, ... per level, tap levels bought for 100 each
// after 5 taps, and two items.
std::string economyTable(const std::string& extraValues = "", const std::string& items = "") {
    // The first entry of each tap list belongs to level 1, which is free and needs no taps; level
    // 2 costs 100, needs 5 taps and adds 10 per second. The upgrade bonuses are factors, not added
    // amounts.
    return idleTable("<BaseProduceAmount>3</BaseProduceAmount><ItemUpgradeBonus>2,3,5</ItemUpgradeBonus>"
                     "<TapScore>1,2,3,4,5,6</TapScore><TapCost>0,100,100,100,100,100</TapCost>"
                     "<TapUpgradeUnlockCount>0,5,5,5,5,5</TapUpgradeUnlockCount>"
                     "<TapProduceAmount>0,10,20,30,40,50</TapProduceAmount>" +
                         extraValues,
                     items);
}

} // namespace

TEST(TrillionSleep, CreditsTheTimeAwayCappedAndReducedBeyondTheFirstHours) {
    // In the first case ten hours are cut to eight, 28,800 seconds. The first two hours count in
    // full, 7,200, and the other 21,600 are divided by 4, so 12,600 are credited. With no first
    // hours the ratio applies from the start: 3,600 / 2 = 1,800.
    const struct {
        int maxHours, firstHours;
        const char* ratio;
        int away;
        int credited;
    } cases[] = {
        {8, 2, "4", 10 * kHour, 7200 + 21600 / 4},
        {8, 2, "4", kHour, kHour},
        {8, 0, "2", kHour, 1800},
        // A ratio below 1, or none at all, counts as 1.
        {8, 0, "0", kHour, kHour},
        {8, 0, nullptr, kHour, kHour},
        {8, 2, "-3", 4 * kHour, 4 * kHour},
        // A clock that went back credits nothing.
        {8, 2, "4", -kHour, 0},
    };
    for (const auto& c : cases) {
        IdleSandbox sandbox;
        sandbox.useTable(sleepTable(c.maxHours, c.firstHours, c.ratio));
        sandbox.start()->saveLocalTime();
        sandbox.now += c.away;
        EXPECT_EQ(sandbox.start()->loadLocalTime(), c.credited)
            << c.maxHours << "/" << c.firstHours << "/" << (c.ratio ? c.ratio : "none") << " away " << c.away;
    }
}

TEST(TrillionSleep, NoCreditWithoutAUsableSavedTime) {
    IdleSandbox sandbox;
    sandbox.useTable(sleepTable(8, 2, "4"));
    // With the clock this far from zero, a missing time read as 0 would look like a very long
    // absence and earn the capped credit of 12,600, so the expected 0 tells the two apart.
    sandbox.now = 2'000'000'000;
    EXPECT_EQ(sandbox.start()->loadLocalTime(), 0) << "never saved";

    DataManager::getInstance().saveData("TRILLION_KEY_LOCAL_TIME", std::string("not a time"), true);
    // Text that does not read gives -1 although the default passed is 0, so a damaged value
    // differs from that default.
    EXPECT_EQ(DataManager::getInstance().loadData("TRILLION_KEY_LOCAL_TIME", 0, true), -1);
    EXPECT_EQ(sandbox.start()->loadLocalTime(), 0) << "a saved time that does not read";

    DataManager::getInstance().saveData("TRILLION_KEY_LOCAL_TIME", -5, true);
    EXPECT_EQ(sandbox.start()->loadLocalTime(), 0);
}

TEST(TrillionSleep, AMissingTableCreditsNothingAndDoesNotCrash) {
    IdleSandbox sandbox;
    sandbox.start()->saveLocalTime();
    sandbox.now += kHour;
    auto trillion = sandbox.start();
    EXPECT_EQ(trillion->loadLocalTime(), 0);
    trillion->processAddScore(3600);
    EXPECT_EQ(trillion->getScore(), 0);
}

TEST(TrillionSleep, TheFeverAndTotalTimeComeBackWithTheSavedTime) {
    IdleSandbox sandbox;
    sandbox.useTable(economyTable("<FeverSecond>30</FeverSecond><FeverRatio>2</FeverRatio>"));
    auto trillion = sandbox.start();
    trillion->loadLocalTime();
    trillion->enableFever();
    // 75 steps of 0.1 are 7.5 seconds: the fever falls from 30 to 22.5 and the total time reads
    // back as whole seconds, 7. The tolerance covers the rounding of 0.1f, which adds up.
    for (int i = 0; i < 75; ++i) {
        trillion->process(0.1f);
    }
    trillion->saveLocalTime();
    auto again = sandbox.start();
    again->loadLocalTime();
    EXPECT_NEAR(again->getFeverTime(), 22.5f, 1e-3f);
    EXPECT_EQ(again->getTotalTime(), 7);
}

TEST(TrillionProduction, FractionsCarryAndTheFeverAddsItsShare) {
    IdleSandbox sandbox;
    sandbox.useTable(economyTable());
    auto trillion = sandbox.start();
    EXPECT_EQ(trillion->getTotalProduceRate(), 3);
    // Half a second at 3 per second is 1.5: the score gains 1 and 0.5 is kept. The next 1.5 makes
    // that 2, so the score is 3; without the carry it would be 2.
    trillion->processAddScore(0.5f);
    EXPECT_EQ(trillion->getScore(), 1);
    trillion->processAddScore(0.5f);
    EXPECT_EQ(trillion->getScore(), 3);

    IdleSandbox feverSandbox;
    feverSandbox.useTable(
        idleTable("<BaseProduceAmount>10</BaseProduceAmount><FeverSecond>2</FeverSecond><FeverRatio>3</FeverRatio>"));
    auto fevered = feverSandbox.start();
    ASSERT_EQ(fevered->getTotalProduceRate(), 10);
    fevered->enableFever();
    EXPECT_EQ(fevered->getTotalProduceRateDisplay(), "30");
    // Five seconds at 10 give 50. The fever covers only 2 of them and adds twice the normal rate,
    // 40, for a score of 90. Its time runs on below zero, 2 - 5 = -3, which counts as over.
    fevered->processAddScore(5);
    EXPECT_EQ(fevered->getScore(), 50 + 10 * 2 * 2);
    EXPECT_FLOAT_EQ(fevered->getFeverTime(), -3.0f);
    EXPECT_EQ(fevered->getTotalProduceRateDisplay(), "10");
}

TEST(TrillionProduction, ItemsProduceWithTheirTenUnitBonusAndHighestUpgrade) {
    IdleSandbox sandbox;
    sandbox.useTable(economyTable("", "<Item><Id>3</Id><ProduceAmount>5</ProduceAmount>"
                                      "<ProduceAmountLv10Bonus>100</ProduceAmountLv10Bonus><BaseCost>1</BaseCost>"
                                      "<IncCostRatio>1,1</IncCostRatio><ItemUpgradeUnlockLevel>10,25,50"
                                      "</ItemUpgradeUnlockLevel><ItemUpgradeCost>1,1,1</ItemUpgradeCost></Item>"));
    auto trillion = sandbox.start();
    trillion->addScore(1000, false);
    // The item with Id 3 has index 2. Its 25 units at 5 make 125, and each full ten units adds
    // 100, so the rate is 125 + 200 = 325.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(trillion->canBuyItem(2));
        trillion->buyItem(2);
    }
    EXPECT_EQ(trillion->getItemProduceRate(2), 325);
    EXPECT_FALSE(trillion->canUpgradeItem(2, 2)) << "needs 50 units";
    ASSERT_TRUE(trillion->canUpgradeItem(2, 0));
    trillion->upgradeItem(2, 0);
    EXPECT_FALSE(trillion->canUpgradeItem(2, 0)) << "bought already";
    EXPECT_EQ(trillion->getItemProduceRate(2), 650);
    // The higher upgrade replaces the lower one's factor: 325 x 3 = 975, not 325 x 2 x 3 = 1,950.
    trillion->upgradeItem(2, 1);
    EXPECT_EQ(trillion->getItemProduceRate(2), 975);
    EXPECT_EQ(trillion->getTotalProduceRate(), 3 + 975);
    EXPECT_EQ(trillion->getScore(), 1000 - 25 - 2);
    EXPECT_EQ(trillion->getMaxScore(), 1000);
}

TEST(TrillionPrices, UnitsGrowByTheRatioOrTheCustomIncrements) {
    const std::string custom = "<CustomIncCost>10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180,190,"
                               "200</CustomIncCost>";
    IdleSandbox sandbox;
    sandbox.useTable(economyTable(
        "", "<Item><Id>1</Id><BaseCost>100</BaseCost><IncCostLevel>10,20</IncCostLevel><IncCostRatio>1.5,1.1"
            "</IncCostRatio></Item><Item><Id>2</Id><BaseCost>100</BaseCost><IncCostRatio>1.1,1.1</IncCostRatio>" +
                custom + "</Item>"));
    auto trillion = sandbox.start();
    trillion->addScore(1'000'000, false);
    EXPECT_EQ(trillion->getBuyItemCost(0), 100);
    trillion->buyItem(0);
    EXPECT_EQ(trillion->getBuyItemCost(0), 150);
    trillion->buyItem(0);
    EXPECT_EQ(trillion->getBuyItemCost(0), 225);

    for (int i = 0; i < 3; ++i) {
        trillion->buyItem(1);
    }
    EXPECT_EQ(trillion->getBuyItemCost(1), 160);
    for (int i = 3; i < 21; ++i) {
        trillion->buyItem(1);
    }
    // The twenty custom increments sum to 2,100, so the price after 20 units is 100 + 2,100 =
    // 2,200. The next increment lies past the end of the list and is 211, so the price goes on
    // rising.
    EXPECT_EQ(trillion->getBuyItemCost(1), 2200 + 211);
    EXPECT_EQ(trillion->getBuyItemCost(10), 0);
    EXPECT_FALSE(trillion->canBuyItem(-1));
}

TEST(TrillionTaps, EveryTenthTapSavesAndTapLevelsUnlockByCount) {
    IdleSandbox sandbox;
    sandbox.useTable(economyTable());
    auto trillion = sandbox.start();
    trillion->addScore(500, false);
    for (int i = 1; i <= 9; ++i) {
        trillion->tap();
        EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("TRILLION_KEY_TAP_COUNT")) << i;
        EXPECT_EQ(trillion->canUpgradeTap(2), i >= 5) << i;
    }
    trillion->tap();
    EXPECT_TRUE(engine::UserDefault::getInstance().hasKey("TRILLION_KEY_TAP_COUNT"));
    EXPECT_EQ(trillion->getScore(), 510);
    EXPECT_FALSE(trillion->canUpgradeTap(7));
    trillion->upgradeTap(2);
    EXPECT_EQ(trillion->getTapLevel(), 2);
    EXPECT_FALSE(trillion->canUpgradeTap(2));
    EXPECT_EQ(trillion->getTotalProduceRate(), 3 + 10);
    trillion->tap();
    EXPECT_EQ(trillion->getScore(), 412);
    // Level 4 is bought without level 3, so a level does not need the one below it.
    trillion->upgradeTap(4);
    EXPECT_EQ(trillion->getTapLevel(), 4) << "the highest owned level counts";
    EXPECT_EQ(trillion->getTapScoreDisplay(4), "4");
}

TEST(TrillionIndices, OutOfRangeLevelsItemsAndUpgradesDoNothing) {
    IdleSandbox sandbox;
    sandbox.useTable(economyTable("", "<Item><Id>1</Id><ProduceAmount>5</ProduceAmount></Item>"));
    auto trillion = sandbox.start();
    // A million points and ten taps rule out price and tap count as the reason for a refusal. The
    // tenth tap also does its saving before the snapshot, so it cannot change the comparison
    // later.
    trillion->addScore(1'000'000, true);
    for (int i = 0; i < 10; ++i) {
        trillion->tap();
    }
    const auto stored = IdleSandbox::storedEntries();
    for (int level : {-3, 0, 1, 7, 100}) {
        EXPECT_FALSE(trillion->canUpgradeTap(level)) << level;
        trillion->upgradeTap(level);
    }
    for (int index : {-1, 10, 1000}) {
        EXPECT_EQ(trillion->getItemProduceRate(index), 0) << index;
        EXPECT_FALSE(trillion->canUpgradeItem(index, 0));
        trillion->buyItem(index);
        trillion->upgradeItem(index, 0);
    }
    for (int upgrade : {-1, 3}) {
        EXPECT_FALSE(trillion->canUpgradeItem(0, upgrade));
        trillion->upgradeItem(0, upgrade);
    }
    EXPECT_EQ(trillion->getScore(), 1'000'010);
    EXPECT_EQ(trillion->getTapLevel(), 1);
    EXPECT_EQ(IdleSandbox::storedEntries(), stored) << "nothing was saved";
    EXPECT_EQ(trillion->getTapScoreDisplay(0), "");
    EXPECT_EQ(trillion->getTapScoreDisplay(7), "");
    EXPECT_EQ(trillion->getTapScoreDisplay(1), "1");
}

TEST(TrillionProgress, ComesBackAfterARestart) {
    IdleSandbox sandbox;
    sandbox.useTable(economyTable("", "<Item><Id>2</Id><BaseCost>10</BaseCost><IncCostRatio>2,2</IncCostRatio>"
                                      "<ItemUpgradeCost>5,5,5</ItemUpgradeCost></Item>"));
    {
        auto trillion = sandbox.start();
        trillion->addScore(1000, true);
        for (int i = 0; i < 10; ++i) {
            trillion->tap();
        }
        trillion->upgradeTap(3);
        trillion->buyItem(1);
        trillion->buyItem(1);
        trillion->upgradeItem(1, 2);
        trillion->save();
    }
    sandbox.restart();
    auto trillion = sandbox.start();
    // The ten taps bring the score to its maximum of 1,010. The tap level takes 100, the units 10
    // and then 20 because the ratio doubles the price, and the upgrade 5, which leaves 875.
    EXPECT_EQ(trillion->getScore(), 1000 + 10 - 100 - 10 - 20 - 5);
    EXPECT_EQ(trillion->getMaxScore(), 1010);
    EXPECT_EQ(trillion->getTapCount(), 10);
    EXPECT_EQ(trillion->getTapLevel(), 3);
    EXPECT_EQ(trillion->getItem(1).getLevel(), 2);
    EXPECT_TRUE(trillion->getItem(1).isUpgraded(2));
    EXPECT_FALSE(trillion->getItem(1).isUpgraded(0));

    // An unreadable number loads as -1, as the sleep test shows, so the level has to be brought up
    // to 0 or the item would own a negative count.
    DataManager::getInstance().saveData("TRILLION_KEY_ITEM_LEVEL[1]", std::string("damaged"), true);
    sandbox.restart();
    EXPECT_EQ(sandbox.start()->getItem(1).getLevel(), 0) << "an unreadable level counts as no units";
}

TEST(TrillionTexts, GroupedNumbersAndTimes) {
    const struct {
        int64_t number;
        const char* text;
    } numbers[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}, {-123, "-123"}};
    // The sign is not counted as a digit, so -123 gets no separator after its minus.
    for (const auto& c : numbers) {
        EXPECT_EQ(Trillion::getNumStringWithSymbol(c.number, ","), c.text);
    }
    EXPECT_EQ(Trillion::getNumStringWithSymbol(1234567, "."), "1.234.567");
    EXPECT_EQ(Trillion::getProduceRateDisplay(100000), "100,000");
    EXPECT_EQ(Trillion::getTimeString(3725), "1:02:05");
    // 90,061 seconds are 25 hours, 1 minute and 1 second: hours run past 24 without turning into
    // days, and only minutes and seconds are padded.
    EXPECT_EQ(Trillion::getTimeString(90061), "25:01:01");
    EXPECT_EQ(Trillion::getTimeString(0), "0:00:00");
}
