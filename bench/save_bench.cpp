// One saveData (encrypt, then the durable flush of the whole settings file) against the floor: a bare
// write, sync, rename and directory sync of the same bytes. Each repetition times one operation, so
// the median and p99 aggregates are those of single saves.
#include "ScratchDirectory.h"
#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/UserDefault.h"
#include "storage/DataEncryptor.h"
#include "storage/DataManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Of 400 sorted times, p99() takes the one at index 396, so three slower ones still lie above it
// and a single stray outlier cannot set the figure.
constexpr int kRepetitions = 400;

// A directory with a settings file as large as a long-played game's: every store key set.
class SaveFixture {
public:
    // The settings path is set before the first saveData(), so the 86 entries written here go to
    // the scratch directory. Keys within a group differ by their index, so none overwrites another
    // and the file reaches its full size.
    SaveFixture() {
        directory_ = makeScratchDirectory("/tmp");
        path_ = directory_ + "/settings.txt";
        engine::UserDefault::getInstance().setFilePath(path_);
        DataManager& store = DataManager::getInstance();
        for (int i = 0; i < 33; ++i) {
            store.saveData("KEY_GAME_HAS_BOUGHT_PIECE_" + std::to_string(i), i % 3 == 0, true);
        }
        for (int i = 0; i < 11; ++i) {
            store.saveData("KEY_GAME_SELECT_PIECE_" + std::to_string(i), i, true);
        }
        for (int i = 0; i < 40; ++i) {
            store.saveData("TRILLION_KEY_ITEM_LEVEL[" + std::to_string(i) + "]", i * 7, true);
        }
        store.saveData("KEY_ACHIEVEMENT_DATA", std::string(11 * 8, '1'), true);
        store.saveData("KEY_GAME_COIN", 100000, true);
    }
    // The settings store is reset while its directory still exists, and the directory is deleted
    // after that.
    ~SaveFixture() {
        engine::UserDefault::getInstance().reset();
        std::filesystem::remove_all(directory_);
    }
    const std::string& directory() const { return directory_; }
    const std::string& path() const { return path_; }

private:
    std::string directory_;
    std::string path_;
};

// Sorts a copy, because the samples arrive as const. The integer division rounds the index down:
// 400 samples give 396, and one sample gives 0, its only element.
double p99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

void BM_SaveData(benchmark::State& state) {
    // The library calls this function again for each repetition. Being static, the fixture and the
    // counter outlive the call, so the setup saves run once and each timed save writes a new coin
    // count, starting at 100001.
    static SaveFixture fixture;
    static int coins = 100000;
    for (auto _ : state) {
        if (!DataManager::getInstance().saveData("KEY_GAME_COIN", ++coins, true)) {
            state.SkipWithError("saveData failed");
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(fixture.path()));
}

void BM_WriteSyncRenameFloor(benchmark::State& state) {
    static SaveFixture fixture;
    // Serialized before the loop, so that the timing holds the file work alone.
    const std::string bytes = engine::SettingsFormat::serialize(engine::UserDefault::getInstance().entries());
    const std::string temporary = fixture.path() + ".tmp";
    engine::FileLayer& files = engine::FileLayer::system();
    for (auto _ : state) {
        // The order makes the replacement durable: the contents are synced before the rename
        // exposes them, and the directory sync then makes the new name last. The temporary file
        // shares the directory because a rename cannot cross filesystems.
        const bool ok = files.writeSynced(temporary, bytes) && files.rename(temporary, fixture.path()) &&
                        files.syncDirectory(fixture.directory());
        if (!ok) {
            state.SkipWithError("write-sync-rename failed");
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// No file is touched here, so the result shows how much of a save is cipher work. The key is
// fetched outside the loop to stay out of the time.
void BM_EncryptValue(benchmark::State& state) {
    DataEncryptor& cipher = DataEncryptor::getInstance();
    const std::string key = DataManager::storeKey();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.encrypt("123456", key));
    }
}

} // namespace

BENCHMARK(BM_SaveData)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("p99", p99)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
// The settings match those of BM_SaveData, so that the two medians and p99s can be compared
// directly.
BENCHMARK(BM_WriteSyncRenameFloor)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("p99", p99)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncryptValue);
