/*
 * Fills the idle economy's table from XML. init passes the path to the base class, and readData
 * copies the root's values into the public fields, gathers the lists that serve as defaults for
 * the items, clears the rows and lets readItem fill one row per item element. The defaults have to
 * be complete before the first item is read, since each row starts from a copy of them.
 */
#include "idle/TrillionRes.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kSecondsPerHour = 3600;

// Hours from the table as seconds, kept inside the 32-bit fields.
int32_t hoursToSeconds(int64_t hours) {
    // 2147483647 / 3600 gives 596523 hours. Clamping the hours before multiplying keeps the
    // product within int32_t, at most 2147482800 seconds.
    const int64_t limit = std::numeric_limits<int32_t>::max() / kSecondsPerHour;
    return static_cast<int32_t>(std::clamp<int64_t>(hours, -limit, limit) * kSecondsPerHour);
}

int32_t narrowed(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A later element of the same id overrides only what it names.
void readPresent(const tinyxml2::XMLElement* element, const char* name, int64_t& value) {
    if (element->FirstChildElement(name) != nullptr) {
        value = XmlRes::getXMLLongLongValue(element, name);
    }
}

} // namespace

TrillionRes::TrillionRes() {
    // Each slot gets its object here, which is what lets getItemInfo dereference without a check
    // even before a table is read.
    for (auto& info : itemInfos_) {
        info = std::make_unique<TrillionItemInfo>();
    }
}

void TrillionRes::init() {
    XmlRes::init(kPath);
}

void TrillionRes::readData(const tinyxml2::XMLElement* root) {
    // Yields null for a null root, so a missing document goes through the same code as a missing
    // list.
    const auto list = [root](const char* name) {
        return root ? root->FirstChildElement(name) : nullptr;
    };
    baseProduceAmount = getXMLLongLongValue(root, "BaseProduceAmount");
    getXMLintArray(list("ItemUpgradeBonus"), itemUpgradeBonus.data(), TrillionItemInfo::kUpgradeCount);
    getXMLlonglongArray(list("TapScore"), tapScore.data(), kTapLevelCount);
    getXMLlonglongArray(list("TapCost"), tapCost.data(), kTapLevelCount);
    getXMLlonglongArray(list("TapUpgradeUnlockCount"), tapUpgradeUnlockCount.data(), kTapLevelCount);
    getXMLlonglongArray(list("TapProduceAmount"), tapProduceAmount.data(), kTapLevelCount);
    maxSleep = hoursToSeconds(getXMLLongLongValue(root, "MaxSleepHour"));
    sleepFirst = hoursToSeconds(getXMLLongLongValue(root, "SleepFirstHour"));
    sleepRatio = narrowed(getXMLLongLongValue(root, "SleepRatio"));
    feverSecond = narrowed(getXMLLongLongValue(root, "FeverSecond"));
    feverRatio = getXMLfloatValue(root, "FeverRatio");

    TrillionItemInfo defaults;
    getXMLintArray(list("ItemUpgradeUnlockLevel"), defaults.upgradeUnlockLevel.data(), TrillionItemInfo::kUpgradeCount);
    getXMLintArray(list("IncCostLevel"), defaults.incCostLevel.data(), 2);
    getXMLfloatArray(list("IncCostRatio"), defaults.incCostRatio.data(), 2);

    // Rows are overwritten in place rather than reallocated, so references from getItemInfo
    // survive a second read, and an item gone from the table falls back to zeros.
    for (auto& info : itemInfos_) {
        *info = TrillionItemInfo();
    }
    const tinyxml2::XMLElement* items = list("ItemArray");
    // Takes every child element whatever its tag; only the Id inside decides which row it fills.
    for (const tinyxml2::XMLElement* item = items ? items->FirstChildElement() : nullptr; item != nullptr;
         item = item->NextSiblingElement()) {
        readItem(item, defaults);
    }
}

void TrillionRes::readItem(const tinyxml2::XMLElement* element, TrillionItemInfo& defaults) {
    const int64_t id = getXMLLongLongValue(element, "Id");
    // Ids count from 1 and slots from 0, so id 10 lands in slot 9. Others must be turned away
    // before they index the array.
    if (id < 1 || id > kItemCount) {
        return;
    }
    TrillionItemInfo& info = *itemInfos_[id - 1];
    // The shared lists go in first so that the item's own lists, read below, can replace them.
    info.upgradeUnlockLevel = defaults.upgradeUnlockLevel;
    info.incCostLevel = defaults.incCostLevel;
    info.incCostRatio = defaults.incCostRatio;
    readPresent(element, "ProduceAmount", info.produceAmount);
    readPresent(element, "ProduceAmountLv10Bonus", info.produceLv10Bonus);
    readPresent(element, "BaseCost", info.baseCost);
    getXMLintArray(element->FirstChildElement("ItemUpgradeCost"), info.upgradeCost.data(),
                   TrillionItemInfo::kUpgradeCount);
    getXMLintArray(element->FirstChildElement("ItemUpgradeUnlockLevel"), info.upgradeUnlockLevel.data(),
                   TrillionItemInfo::kUpgradeCount);
    getXMLintArray(element->FirstChildElement("IncCostLevel"), info.incCostLevel.data(), 2);
    getXMLfloatArray(element->FirstChildElement("IncCostRatio"), info.incCostRatio.data(), 2);
    const tinyxml2::XMLElement* custom = element->FirstChildElement("CustomIncCost");
    if (custom != nullptr) {
        // The element's presence alone switches getCost from ratio growth to listed increments.
        info.hasCustomCost = true;
        getXMLlonglongArray(custom, info.customIncCost.data(), TrillionItemInfo::kCustomCostCount);
    }
}
