#pragma once

#include "idle/TrillionItemInfo.h"
#include "storage/XmlRes.h"

#include <array>
#include <cstdint>
#include <memory>

// The idle economy's table, "Trillion/trillion.xml". Every value is 0 until read; a value the file
// lacks stays 0, and so does everything when the file is missing or damaged.
class TrillionRes : public XmlRes {
public:
    static constexpr const char* kPath = "Trillion/trillion.xml";
    static constexpr int kItemCount = 10;
    static constexpr int kTapLevelCount = 6;

    TrillionRes();

    void init();
    void readData(const tinyxml2::XMLElement* root) override;

    // Index 0-9; never null.
    const TrillionItemInfo& getItemInfo(int index) const { return *itemInfos_[index]; }

    int64_t baseProduceAmount = 0;
    std::array<int32_t, TrillionItemInfo::kUpgradeCount> itemUpgradeBonus{};
    std::array<int64_t, kTapLevelCount> tapScore{};
    std::array<int64_t, kTapLevelCount> tapCost{};
    std::array<int64_t, kTapLevelCount> tapUpgradeUnlockCount{};
    std::array<int64_t, kTapLevelCount> tapProduceAmount{};
    int32_t maxSleep = 0;   // seconds
    int32_t sleepFirst = 0; // seconds
    int32_t sleepRatio = 0;
    int32_t feverSecond = 0;
    float feverRatio = 0;

private:
    void readItem(const tinyxml2::XMLElement* element, TrillionItemInfo& defaults);

    std::array<std::unique_ptr<TrillionItemInfo>, kItemCount> itemInfos_;
};
