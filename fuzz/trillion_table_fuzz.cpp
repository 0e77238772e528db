// The XML table reader with the idle economy's table on arbitrary text: a text without a readable
// "data" root leaves every value at 0, and whatever the values, the economy neither divides by zero nor
// overflows (the sanitizers watch) while it credits time away, produces, prices and formats.
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryFileLayer.h"
#include "engine/core/UserDefault.h"
#include "idle/Trillion.h"
#include "idle/TrillionRes.h"
#include "storage/DataManager.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Tests the table twice: first parsed straight into a TrillionRes and compared with what tinyxml2
// makes of the same text, then written to the table's path before a fresh Trillion starts and is
// played for a moment. The clock is fixed and the settings stay off the disk, so time away is
// known exactly. Most results are ignored, since the calls are made only for the arithmetic inside
// them.
constexpr std::time_t kNow = 2'000'000'000;

// A directory of its own for the table, and a time saved five hours ago.
std::string setUp() {
    engine::Log::setSink([](engine::Log::Level, const std::string&, const std::string&) {});
    char pattern[] = "/tmp/kobaru-fuzz-trillion-XXXXXX";
    const std::string directory = mkdtemp(pattern);
    std::filesystem::create_directories(directory + "/Trillion");
    engine::FileUtils::getInstance().setResourceRoots({directory});
    // Settings in memory only: every save of the economy would otherwise reach the disk.
    static engine::MemoryFileLayer layer;
    engine::UserDefault::getInstance().setFileLayer(&layer);
    engine::UserDefault::getInstance().setFilePath(directory + "/settings.txt");
    DataManager::getInstance().saveData("TRILLION_KEY_LOCAL_TIME", static_cast<int>(kNow - 5 * 3600), true);
    return directory + "/" + TrillionRes::kPath;
}

bool allZero(const TrillionRes& table) {
    bool zero = table.baseProduceAmount == 0 && table.maxSleep == 0 && table.sleepFirst == 0 && table.sleepRatio == 0 &&
                table.feverSecond == 0 && table.feverRatio == 0;
    for (int i = 0; i < TrillionRes::kTapLevelCount; ++i) {
        zero = zero && table.tapScore[i] == 0 && table.tapCost[i] == 0 && table.tapUpgradeUnlockCount[i] == 0 &&
               table.tapProduceAmount[i] == 0;
    }
    for (int i = 0; i < TrillionRes::kItemCount; ++i) {
        const TrillionItemInfo& info = table.getItemInfo(i);
        zero = zero && info.produceAmount == 0 && info.baseCost == 0 && !info.hasCustomCost &&
               info.upgradeCost[0] == 0 && info.incCostRatio[0] == 0;
    }
    return zero;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; later inputs reuse the directory and overwrite the table in it.
    static const std::string tablePath = setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);

    TrillionRes table;
    table.loadXMLText(text);
    tinyxml2::XMLDocument document;
    const bool readable =
        document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS && document.FirstChildElement("data");
    // Checked in one direction only: a readable table may hold zeros as well, so nothing is asked
    // of it here.
    if (!readable && !allZero(table)) {
        std::abort();
    }
    for (int i = 0; i < TrillionRes::kItemCount; ++i) {
        const TrillionItemInfo& info = table.getItemInfo(i);
        // The largest count is 2 to the 40th, far beyond 32 bits, to strain the multiplication in
        // the rate.
        for (int64_t units : {int64_t{0}, int64_t{1}, int64_t{25}, int64_t{1} << 40}) {
            info.getProduceRate(units);
        }
        for (int64_t level = 0; level < 40; ++level) {
            info.getCost(level);
        }
    }

    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before init runs.
    std::ofstream(tablePath, std::ios::binary | std::ios::trunc) << text;
    Trillion trillion([] { return kNow; });
    trillion.init();
    const int credit = trillion.loadLocalTime();
    // Five hours is the entire gap between the saved time and the fixed clock, so a larger credit
    // would be time that never passed.
    if (credit < 0 || credit > 5 * 3600) {
        std::abort();
    }
    trillion.enableFever();
    // One step as long as the whole credit and one of a quarter second cover both a long absence
    // and a short frame.
    trillion.processAddScore(static_cast<float>(credit));
    trillion.processAddScore(0.25f);
    trillion.tap();
    // Tap levels count from 1 here, while the table's arrays start at 0.
    for (int level = 1; level <= Trillion::kTapLevelCount; ++level) {
        trillion.canUpgradeTap(level);
        trillion.getTapScoreDisplay(level);
    }
    for (int i = 0; i < Trillion::kItemCount; ++i) {
        trillion.canBuyItem(i);
        trillion.canUpgradeItem(i, i % 3);
    }
    trillion.getScoreDisplay();
    trillion.getTotalProduceRateDisplay();
    return 0;
}
