/*
 * Runs the economy on one balance, score_: production, taps and purchases all change it through
 * addScore(), which saturates instead of overflowing. process() drives a frame, turning the total
 * rate into score, counting play time and saving on a timer. The buying methods charge without
 * checking, so callers ask the matching can... method first. init() must come first to read the
 * table, and loadLocalTime() must run before any save, because save() also writes the fever and
 * total time that only loadLocalTime() restores.
 */
#include "idle/Trillion.h"

#include "engine/core/Log.h"
#include "idle/SaturatingMath.h"
#include "storage/DataManager.h"
#include "storage/NumberText.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kTag = "Trillion";
constexpr const char* kScoreKey = "TRILLION_KEY_SCORE";
constexpr const char* kMaxScoreKey = "TRILLION_KEY_MAX_SCORE";
constexpr const char* kTapCountKey = "TRILLION_KEY_TAP_COUNT";
constexpr const char* kTapScoreKey = "TRILLION_KEY_TAP_SCORE";
constexpr const char* kLocalTimeKey = "TRILLION_KEY_LOCAL_TIME";
constexpr const char* kFeverTimeKey = "TRILLION_KEY_FEVER_TIME";
constexpr const char* kTotalTimeKey = "TRILLION_KEY_TOTAL_TIME";
constexpr float kSaveInterval = 5.0f;
constexpr int64_t kTapsPerSave = 10;

std::string tapUpgradeKey(int level) {
    char key[40];
    std::snprintf(key, sizeof key, "TRILLION_KEY_TAP_UPGRADE[%d]", level);
    return key;
}

std::string decimal(int64_t value) {
    return std::to_string(value);
}

// 64-bit amounts are kept as decimal text; a missing key reads as 0.
int64_t loadDecimal(const char* key) {
    return NumberText::toInt64(DataManager::getInstance().loadData(key, "0", true));
}

// Level 1 is owned from the start, so it has no purchase and no saved key.
bool isBuyableTapLevel(int level) {
    return level >= 2 && level <= Trillion::kTapLevelCount;
}

} // namespace

Trillion::Trillion(Clock clock) : clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })) {
    for (int i = 0; i < kItemCount; ++i) {
        items_[i] = std::make_unique<TrillionItem>();
        items_[i]->init(i);
    }
    tapLevelOwned_[0] = true;
    table_ = std::make_unique<TrillionRes>();
}

void Trillion::init() {
    table_->init();
    for (const auto& item : items_) {
        item->load();
    }
    tapLevelOwned_[0] = true;
    load();
}

void Trillion::load() {
    score_ = loadDecimal(kScoreKey);
    maxScore_ = loadDecimal(kMaxScoreKey);
    for (int level = 2; level <= kTapLevelCount; ++level) {
        tapLevelOwned_[level - 1] = DataManager::getInstance().loadData(tapUpgradeKey(level), false, true);
    }
    tapCount_ = loadDecimal(kTapCountKey);
    tapScore_ = loadDecimal(kTapScoreKey);
}

// Only works out the seconds; the caller passes them to processAddScore().
int Trillion::loadLocalTime() {
    DataManager& store = DataManager::getInstance();
    savedLocalTime_ = store.loadData(kLocalTimeKey, 0, true);
    feverTime_ = store.loadData(kFeverTimeKey, 0.0f, true);
    totalTime_ = loadDecimal(kTotalTimeKey);
    // A time that does not decrypt loads as -1; like a first start, it earns nothing.
    if (savedLocalTime_ < 0) {
        engine::Log::warn(kTag, "the saved time does not read; no time away is credited");
    }
    if (savedLocalTime_ <= 0) {
        return 0;
    }
    const int64_t now = static_cast<int64_t>(clock_());
    // A clock set back gives a negative difference, which counts as 0.
    const int64_t away = std::max<int64_t>(std::min<int64_t>(now - savedLocalTime_, table_->maxSleep), 0);
    // A table without a usable ratio credits the time beyond the first part in full.
    const int64_t ratio = std::max<int32_t>(table_->sleepRatio, 1);
    if (table_->sleepFirst == 0) {
        return static_cast<int>(away / ratio);
    }
    if (away > table_->sleepFirst) {
        // The first part counts in full and the rest is divided. With sleepFirst 3600 and ratio 4,
        // 10800 s away credit 3600 + 7200 / 4 = 5400.
        return static_cast<int>(table_->sleepFirst + (away - table_->sleepFirst) / ratio);
    }
    return static_cast<int>(away);
}

void Trillion::saveLocalTime() {
    DataManager& store = DataManager::getInstance();
    // Stored as 32 bits, as saves have always held it.
    store.saveData(kLocalTimeKey, static_cast<int>(clock_()), true);
    store.saveData(kFeverTimeKey, feverTime_, true);
    store.saveData(kTotalTimeKey, decimal(totalTime_), true);
}

void Trillion::save() {
    DataManager& store = DataManager::getInstance();
    store.saveData(kTapCountKey, decimal(tapCount_), true);
    store.saveData(kTapScoreKey, decimal(tapScore_), true);
    // Adding 0 changes nothing and is used to write both scores.
    addScore(0, true);
    saveLocalTime();
}

void Trillion::addScore(int64_t amount, bool save) {
    score_ = saturating::add(score_, amount);
    // Costs arrive as negative amounts and are left out here, so this is the sum of everything
    // earned: earning 100 and spending 30 leaves a score of 70 and a maximum of 100.
    if (amount >= 1) {
        maxScore_ = saturating::add(maxScore_, amount);
    }
    if (save) {
        DataManager& store = DataManager::getInstance();
        store.saveData(kScoreKey, decimal(score_), true);
        store.saveData(kMaxScoreKey, decimal(maxScore_), true);
    }
}

void Trillion::processAddScore(float seconds) {
    const double rate = static_cast<double>(getTotalProduceRate());
    double produced = rate * seconds;
    if (table_->feverRatio > 1 && table_->feverSecond > 0 && feverTime_ > 0) {
        // The normal share is already in, so fever adds only the surplus, and only for the time it
        // still lasts. At rate 10 and ratio 3, with 2 s of fever left, 5 s give 50 + 10 * 2 * 2 =
        // 90.
        produced += rate * std::min(feverTime_, seconds) * (table_->feverRatio - 1);
        // This may go below zero; the checks for > 0 treat that as ended.
        feverTime_ -= seconds;
    }
    const double whole = std::floor(produced);
    // Fractions are carried over so that slow production is not lost between frames. With 0.7
    // carried, 2.6 adds 2 + 1 and leaves 0.3.
    scoreFraction_ += produced - whole;
    const double extra = std::floor(scoreFraction_);
    addScore(saturating::add(saturating::fromReal(whole), saturating::fromReal(extra)), false);
    scoreFraction_ -= extra;
}

void Trillion::process(float dt) {
    processAddScore(dt);
    // Play time also counts whole seconds and carries the rest: 0.75 carried plus 0.4 adds 1 and
    // keeps 0.15.
    const float t = dt + timeFraction_;
    const float whole = std::floor(t);
    timeFraction_ = t - whole;
    totalTime_ = saturating::add(totalTime_, saturating::fromReal(whole));
    saveTimer_ -= dt;
    // The timer starts at 0, so the first frame with a positive dt saves at once.
    if (saveTimer_ < 0) {
        save();
        saveTimer_ = kSaveInterval;
    }
}

void Trillion::tap() {
    const int64_t amount = table_->tapScore[getTapLevel() - 1];
    addScore(amount, false);
    tapCount_ = saturating::add(tapCount_, 1);
    tapScore_ = saturating::add(tapScore_, amount);
    if (tapCount_ % kTapsPerSave == 0) {
        save();
    }
}

// The highest owned level wins, even when a lower one is missing.
int Trillion::getTapLevel() const {
    for (int level = kTapLevelCount; level >= 1; --level) {
        if (tapLevelOwned_[level - 1]) {
            return level;
        }
    }
    return 1;
}

bool Trillion::canUpgradeTap(int level) const {
    if (!isBuyableTapLevel(level) || tapLevelOwned_[level - 1] ||
        tapCount_ < table_->tapUpgradeUnlockCount[level - 1]) {
        return false;
    }
    return score_ >= table_->tapCost[level - 1];
}

void Trillion::upgradeTap(int level) {
    if (!isBuyableTapLevel(level)) {
        return;
    }
    // Charged on each call, owned or not, so canUpgradeTap() has to be asked first.
    addScore(saturating::negate(table_->tapCost[level - 1]), true);
    tapLevelOwned_[level - 1] = true;
    DataManager::getInstance().saveData(tapUpgradeKey(level), true, true);
}

int64_t Trillion::getItemProduceRate(int index) const {
    if (!isItem(index)) {
        return 0;
    }
    const TrillionItem& item = *items_[index];
    const int64_t rate = table_->getItemInfo(index).getProduceRate(item.getLevel());
    // Bonuses do not stack: the search runs from the top and only the highest owned upgrade
    // multiplies. A rate of 50 with upgrades 0 and 1 owned and a bonus of 4 for upgrade 1 gives
    // 200.
    for (int u = TrillionItemInfo::kUpgradeCount - 1; u >= 0; --u) {
        if (item.isUpgraded(u)) {
            return saturating::multiply(rate, table_->itemUpgradeBonus[u]);
        }
    }
    return rate;
}

int64_t Trillion::getTotalProduceRate() const {
    int64_t rate = saturating::add(table_->baseProduceAmount, table_->tapProduceAmount[getTapLevel() - 1]);
    for (int i = 0; i < kItemCount; ++i) {
        rate = saturating::add(rate, getItemProduceRate(i));
    }
    return rate;
}

int64_t Trillion::getBuyItemCost(int index) const {
    return isItem(index) ? table_->getItemInfo(index).getCost(items_[index]->getLevel()) : 0;
}

bool Trillion::canBuyItem(int index) const {
    return isItem(index) && score_ >= getBuyItemCost(index);
}

void Trillion::buyItem(int index) {
    if (!isItem(index)) {
        return;
    }
    // The cost depends on the current level, so it is taken before buy() raises it.
    addScore(saturating::negate(getBuyItemCost(index)), true);
    items_[index]->buy();
}

bool Trillion::canUpgradeItem(int index, int upgrade) const {
    if (!isItem(index) || !isUpgrade(upgrade)) {
        return false;
    }
    const TrillionItem& item = *items_[index];
    const TrillionItemInfo& info = table_->getItemInfo(index);
    if (item.getLevel() < info.upgradeUnlockLevel[upgrade] || item.isUpgraded(upgrade)) {
        return false;
    }
    return score_ >= info.upgradeCost[upgrade];
}

void Trillion::upgradeItem(int index, int upgrade) {
    if (!isItem(index) || !isUpgrade(upgrade)) {
        return;
    }
    addScore(-static_cast<int64_t>(table_->getItemInfo(index).upgradeCost[upgrade]), true);
    items_[index]->upgrade(upgrade);
}

void Trillion::enableFever() {
    // Fever restarts at its full length; time left from an earlier one is not added.
    feverTime_ = static_cast<float>(table_->feverSecond);
    save();
}

std::string Trillion::getNumStringWithSymbol(int64_t number, const std::string& separator) {
    std::string digits = std::to_string(number);
    // A sign is kept in front of the groups rather than counted as a digit.
    const std::string sign = number < 0 ? "-" : "";
    digits.erase(0, sign.size());
    std::string result;
    // One separator goes in for each full group of three behind the leading digits: 1234567 has (7
    // - 1) / 3 = 2 and becomes "1,234,567", while 123 has none.
    for (size_t groups = (digits.size() - 1) / 3; groups > 0; --groups) {
        result = separator + digits.substr(digits.size() - 3) + result;
        digits.erase(digits.size() - 3);
    }
    return sign + digits + result;
}

std::string Trillion::getScoreDisplay() const {
    return getNumStringWithSymbol(score_, ",");
}

std::string Trillion::getProduceRateDisplay(int64_t amount) {
    return getNumStringWithSymbol(amount, ",");
}

std::string Trillion::getTotalProduceRateDisplay() const {
    const float factor = feverTime_ > 0 ? table_->feverRatio : 1.0f;
    return getNumStringWithSymbol(saturating::fromReal(static_cast<float>(getTotalProduceRate()) * factor), ",");
}

std::string Trillion::getTapScoreDisplay(int level) const {
    if (level < 1 || level > kTapLevelCount) {
        return "";
    }
    return getNumStringWithSymbol(table_->tapScore[level - 1], ",");
}

std::string Trillion::getTimeString(int64_t seconds) {
    char text[48];
    // Hours are neither padded nor wrapped into days: 3725 gives "1:02:05" and 90000 gives
    // "25:00:00".
    std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}
