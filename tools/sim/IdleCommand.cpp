/*
 * Simulates the idle economy second by second and prints how it grows, behind a small command-line
 * parser. runIdleCommand() turns options into an IdleRun; playIdle() then drives a Trillion whose
 * clock is a local variable, so hours of play pass as fast as the loop runs. Each simulated second
 * taps, produces, moves the clock and shops greedily for the cheapest offer. After the growth
 * table come the final items and a table of credit for time away, which saves and reloads the
 * local time around jumps of the same clock.
 */
#include "sim/IdleCommand.h"

#include "engine/core/FileUtils.h"
#include "engine/core/MemoryFileLayer.h"
#include "engine/core/UserDefault.h"
#include "idle/Trillion.h"
#include "storage/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr double kMaxHours = 1000;
constexpr int kMaxTapsPerSecond = 100;
constexpr int kMaxReportRows = 48;
// A fixed start keeps the run independent of the wall clock.
constexpr std::time_t kStart = 1'750'000'000;

// Lends its own memory layer to the shared UserDefault and resets it on destruction, so it has to
// outlive whatever uses the settings.
class MemorySettings {
public:
    explicit MemorySettings(const std::string& assetRoot) {
        engine::UserDefault::getInstance().setFileLayer(&layer_);
        engine::UserDefault::getInstance().setFilePath("/kobaru-sim-idle/settings.txt");
        engine::FileUtils::getInstance().setResourceRoots({assetRoot});
    }
    ~MemorySettings() {
        engine::UserDefault::getInstance().reset();
        engine::FileUtils::getInstance().reset();
    }
    MemorySettings(const MemorySettings&) = delete;
    MemorySettings& operator=(const MemorySettings&) = delete;

private:
    engine::MemoryFileLayer layer_;
};

// For Tap the index is the level to reach, for the other kinds it is the item. The upgrade number
// counts only for Upgrade and is 0 otherwise.
struct Purchase {
    enum class Kind { Tap, Unit, Upgrade } kind;
    int index;
    int upgrade;
    int64_t price;
};

// The cheapest thing the player can afford now, if any.
bool cheapestPurchase(const Trillion& trillion, Purchase& best) {
    // best is written only when something is affordable. The strict comparison gives a tie to the
    // offer considered first: tap levels, then items in order, each one's unit before its
    // upgrades.
    bool found = false;
    const auto consider = [&](Purchase offer) {
        if (!found || offer.price < best.price) {
            best = offer;
            found = true;
        }
    };
    const TrillionRes& table = trillion.getTable();
    // The cost of reaching a level sits one place lower in the table: level 2 costs tapCost[1].
    for (int level = 2; level <= Trillion::kTapLevelCount; ++level) {
        if (trillion.canUpgradeTap(level)) {
            consider({Purchase::Kind::Tap, level, 0, table.tapCost[level - 1]});
        }
    }
    for (int i = 0; i < Trillion::kItemCount; ++i) {
        if (trillion.canBuyItem(i)) {
            consider({Purchase::Kind::Unit, i, 0, trillion.getBuyItemCost(i)});
        }
        for (int u = 0; u < TrillionItemInfo::kUpgradeCount; ++u) {
            if (trillion.canUpgradeItem(i, u)) {
                consider({Purchase::Kind::Upgrade, i, u, table.getItemInfo(i).upgradeCost[u]});
            }
        }
    }
    return found;
}

// Searches afresh after each purchase, because buying changes both what is affordable and what the
// next unit costs.
void buyWhatIsAffordable(Trillion& trillion) {
    Purchase purchase{};
    // A free offer could repeat forever; a second's shopping is bounded.
    for (int bought = 0; bought < 1000 && cheapestPurchase(trillion, purchase); ++bought) {
        switch (purchase.kind) {
        case Purchase::Kind::Tap:
            trillion.upgradeTap(purchase.index);
            break;
        case Purchase::Kind::Unit:
            trillion.buyItem(purchase.index);
            break;
        case Purchase::Kind::Upgrade:
            trillion.upgradeItem(purchase.index, purchase.upgrade);
            break;
        }
    }
}

std::string itemLevels(const Trillion& trillion) {
    std::string levels;
    for (int i = 0; i < Trillion::kItemCount; ++i) {
        levels += (i == 0 ? "" : ",") + std::to_string(trillion.getItem(i).getLevel());
    }
    return levels;
}

// One character per upgrade, its number when owned and a dash when not: owning the first and third
// gives a string starting 1-3. The digits work for up to nine upgrades.
std::string upgradeMarks(const TrillionItem& item) {
    std::string marks;
    for (int u = 0; u < TrillionItemInfo::kUpgradeCount; ++u) {
        marks += item.isUpgraded(u) ? static_cast<char>('1' + u) : '-';
    }
    return marks;
}

// The whole text must be the number: "12x" fails because parsing stops before the end. Leading
// spaces and a plus sign fail too, and a value out of range is reported through the error code.
template <typename Number> bool parseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, value);
    return !text.empty() && code == std::errc() && stop == end;
}

} // namespace

bool playIdle(const IdleRun& run, std::ostream& out, std::ostream& err) {
    // Checked before the singletons are touched or anything is printed to out.
    if (!std::filesystem::is_regular_file(run.assetRoot + "/" + TrillionRes::kPath)) {
        err << "kobaru-sim: no " << TrillionRes::kPath << " under " << run.assetRoot << "\n";
        return false;
    }
    MemorySettings settings(run.assetRoot);
    std::time_t now = kStart;
    // The module reads now by reference, so changing the variable moves its time; now must outlive
    // the module.
    Trillion trillion([&now] { return now; });
    trillion.init();
    trillion.loadLocalTime();

    // The module keeps its state in memory, so play needs no saves; each flush of the settings file
    // would cost more than the second of play it saves.
    DataManager::getInstance().setStorageMode(DATABASE);
    const long long totalSeconds = std::llround(run.hours * kSecondsPerHour);
    const long long hours = totalSeconds / kSecondsPerHour;
    // Rounds up to keep the table near 48 rows: for 100 hours (100 + 47) / 48 gives 3, so a row
    // every third hour. The lower bound of 1 covers runs under an hour, where the division gives 0
    // and the remainder below would fail.
    const long long reportEvery = std::max<long long>(1, (hours + kMaxReportRows - 1) / kMaxReportRows);
    char line[256];
    out << "hour  score  per-second  tap-level  taps  item levels 1-10\n";
    for (long long second = 1; second <= totalSeconds; ++second) {
        for (int t = 0; t < run.tapsPerSecond; ++t) {
            trillion.tap();
        }
        trillion.process(1.0f);
        now += 1;
        // Shopping comes after production, so this second's income can be spent at once.
        buyWhatIsAffordable(trillion);
        // The last second gets a row even when it falls between intervals, so a run of 1.5 hours
        // reports at 1.00 and 1.50.
        if (second % (reportEvery * kSecondsPerHour) == 0 || second == totalSeconds) {
            std::snprintf(line, sizeof line, "%6.2f  %s  %s  %d  %lld  %s\n",
                          static_cast<double>(second) / kSecondsPerHour, trillion.getScoreDisplay().c_str(),
                          Trillion::getProduceRateDisplay(trillion.getTotalProduceRate()).c_str(),
                          trillion.getTapLevel(), static_cast<long long>(trillion.getTapCount()),
                          itemLevels(trillion).c_str());
            out << line;
        }
    }

    out << "\nitem  level  upgrades  per-second  next unit\n";
    for (int i = 0; i < Trillion::kItemCount; ++i) {
        // Items are printed from 1 but indexed from 0. The price of the next unit goes through the
        // same formatter as the rate.
        std::snprintf(line, sizeof line, "%4d  %5d  %8s  %s  %s\n", i + 1, trillion.getItem(i).getLevel(),
                      upgradeMarks(trillion.getItem(i)).c_str(),
                      Trillion::getProduceRateDisplay(trillion.getItemProduceRate(i)).c_str(),
                      Trillion::getProduceRateDisplay(trillion.getBuyItemCost(i)).c_str());
        out << line;
    }

    // Ends the mode set for play before the away table, which depends on saving the local time and
    // loading it back.
    DataManager::getInstance().setStorageMode(LOCAL);
    const int64_t rate = trillion.getTotalProduceRate();
    const int maxHours = trillion.getTable().maxSleep / kSecondsPerHour;
    out << "\naway (h)  credited  score credited at " << Trillion::getProduceRateDisplay(rate) << " per second\n";
    // Two rows past the table's limit show what a longer absence is credited.
    for (int away = 1; away <= maxHours + 2; ++away) {
        // Each row saves the time, jumps ahead, loads and jumps back, so absences don't add up:
        // the row for 3 hours moves the clock by 10800 seconds and returns it before the row for
        // 4.
        trillion.saveLocalTime();
        now += static_cast<std::time_t>(away) * kSecondsPerHour;
        const int credited = trillion.loadLocalTime();
        now -= static_cast<std::time_t>(away) * kSecondsPerHour;
        std::snprintf(line, sizeof line, "%8d  %s  %s\n", away, Trillion::getTimeString(credited).c_str(),
                      Trillion::getProduceRateDisplay(credited * rate).c_str());
        out << line;
    }
    return true;
}

// Options are read in pairs from left to right, and the first help request or error ends the
// parsing. Gives 0 for success or help, 1 when playIdle() fails and 2 for bad arguments.
int runIdleCommand(const std::vector<std::string>& args, const std::string& defaultAssetRoot, std::ostream& out,
                   std::ostream& err) {
    IdleRun run;
    run.assetRoot = defaultAssetRoot;
    bool hoursGiven = false;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            out << "usage: kobaru-sim idle --hours H [--taps-per-second N] [--assets DIR]\n"
                   "  plays the idle economy for H hours (up to "
                << kMaxHours << "), tapping N times a second (default 0, up to " << kMaxTapsPerSecond << ")\n";
            return 0;
        }
        if (i + 1 >= args.size()) {
            err << "kobaru-sim: " << option << " needs a value\n";
            return 2;
        }
        const std::string& value = args[i + 1];
        if (option == "--hours") {
            // Written as a negation so that NaN, which from_chars accepts, is refused as well;
            // infinity fails the upper bound.
            if (!parseNumber(value, run.hours) || !(run.hours > 0) || run.hours > kMaxHours) {
                err << "kobaru-sim: --hours must be a number above 0 and at most " << kMaxHours << ", got '" << value
                    << "'\n";
                return 2;
            }
            // run.hours has a default of 1, so its value can't tell whether the option was given.
            hoursGiven = true;
        } else if (option == "--taps-per-second") {
            // Parsed as an int, so "2.5" is refused at the point.
            if (!parseNumber(value, run.tapsPerSecond) || run.tapsPerSecond < 0 ||
                run.tapsPerSecond > kMaxTapsPerSecond) {
                err << "kobaru-sim: --taps-per-second must be a whole number from 0 to " << kMaxTapsPerSecond
                    << ", got '" << value << "'\n";
                return 2;
            }
        } else if (option == "--assets") {
            run.assetRoot = value;
        } else {
            err << "kobaru-sim: unknown option " << option << "\n";
            return 2;
        }
    }
    if (!hoursGiven) {
        err << "kobaru-sim: idle needs --hours H\n";
        return 2;
    }
    return playIdle(run, out, err) ? 0 : 1;
}
