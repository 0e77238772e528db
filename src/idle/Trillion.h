#pragma once

#include "idle/IdleModule.h"
#include "idle/TrillionItem.h"
#include "idle/TrillionRes.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

// The idle economy: score produced every second by a base amount, the tap level and ten producer
// items; taps, purchases, a fever multiplier and the credit for time away. Every number comes from
// TrillionRes; progress is saved in the store under TRILLION_KEY_ keys.
//
// Main thread only.
// No screen shows it yet (the hub only credits and saves it); it stays as part of the library's API.
class Trillion : public IdleModule {
public:
    using Clock = std::function<std::time_t()>;
    static constexpr int kItemCount = TrillionRes::kItemCount;
    static constexpr int kTapLevelCount = TrillionRes::kTapLevelCount;

    // The clock gives seconds since the epoch; null uses the system clock.
    explicit Trillion(Clock clock = nullptr);

    // Reads the table and the saved progress.
    void init() override;
    void load();
    // Loads the saved time, fever time and total time; returns the seconds away to credit.
    int loadLocalTime() override;
    void saveLocalTime() override;
    void save() override;
    void addScore(int64_t amount, bool save);
    void processAddScore(float seconds) override;
    // Per-frame step: production, play time and a save every 5 seconds.
    void process(float dt);
    void tap();

    // 1-6.
    int getTapLevel() const;
    // Tap levels 2-6; any other level cannot be bought.
    bool canUpgradeTap(int level) const;
    void upgradeTap(int level);
    // Items 0-9, upgrades 0-2; anything else produces and costs nothing and cannot be bought.
    int64_t getItemProduceRate(int index) const;
    int64_t getTotalProduceRate() const;
    int64_t getBuyItemCost(int index) const;
    bool canBuyItem(int index) const;
    void buyItem(int index);
    bool canUpgradeItem(int index, int upgrade) const;
    void upgradeItem(int index, int upgrade);
    void enableFever();

    static std::string getNumStringWithSymbol(int64_t number, const std::string& separator);
    std::string getScoreDisplay() const;
    static std::string getProduceRateDisplay(int64_t amount);
    std::string getTotalProduceRateDisplay() const;
    // "" outside tap levels 1-6.
    std::string getTapScoreDisplay(int level) const;
    static std::string getTimeString(int64_t seconds);

    int64_t getScore() const { return score_; }
    int64_t getMaxScore() const { return maxScore_; }
    int64_t getTapCount() const { return tapCount_; }
    int64_t getTotalTime() const { return totalTime_; }
    float getFeverTime() const { return feverTime_; }
    const TrillionItem& getItem(int index) const { return *items_[index]; }
    const TrillionRes& getTable() const { return *table_; }

private:
    static bool isItem(int index) { return index >= 0 && index < kItemCount; }
    static bool isUpgrade(int upgrade) { return upgrade >= 0 && upgrade < TrillionItemInfo::kUpgradeCount; }

    Clock clock_;
    std::array<std::unique_ptr<TrillionItem>, kItemCount> items_;
    double scoreFraction_ = 0;
    std::array<bool, kTapLevelCount> tapLevelOwned_{};
    float saveTimer_ = 0;
    int32_t savedLocalTime_ = 0;
    float timeFraction_ = 0;
    std::unique_ptr<TrillionRes> table_;
    int64_t tapCount_ = 0;
    int64_t tapScore_ = 0;
    int64_t score_ = 0;
    int64_t maxScore_ = 0;
    int64_t totalTime_ = 0;
    float feverTime_ = 0;
};
