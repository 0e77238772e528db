#include "model/GameConstant.h"
#include "model/GameManager.h"

#include "engine/core/FileLayer.h"

#include "ModelSandbox.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace GameConstant;

namespace {

constexpr int kStartingPoints = 10000;

// The real file system, ending the process the moment its n-th complete durable write is done.
class KillingFileLayer : public engine::FileLayer {
public:
    explicit KillingFileLayer(int killAfter) : killAfter_(killAfter) {}
    ReadResult read(const std::string& path, std::string& contents) override { return real().read(path, contents); }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        return real().writeSynced(path, bytes);
    }
    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        return real().createSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override { return real().rename(from, to); }
    bool syncDirectory(const std::string& directory) override {
        const bool synced = real().syncDirectory(directory);
        if (++writes_ == killAfter_) {
            raise(SIGKILL);
        }
        return synced;
    }
    bool remove(const std::string& path) override { return real().remove(path); }

private:
    static FileLayer& real() { return FileLayer::system(); }
    const int killAfter_;
    int writes_ = 0;
};

// Pays in the points, then buys every lunch box and cloth that has a price.
[[noreturn]] void buyEverything(const std::string& settingsPath, int killAfter, bool backgroundWrites) {
    KillingFileLayer layer(killAfter);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setFileLayer(&layer);
    settings.setFilePath(settingsPath);
    settings.setBackgroundWrites(backgroundWrites);
    GameManager manager;
    manager.init();
    manager.addCoin(kStartingPoints);
    for (int box = 1; box < LUNCH_BOX_COUNT; ++box) {
        manager.buyItem(LUNCH_BOX, box);
    }
    for (int mat = 1; mat < LUNCH_MAT_COUNT; ++mat) {
        manager.buyItem(LUNCH_MAT, mat);
    }
    _exit(settings.waitForWrites() ? 0 : 2);
}

// The points a save holds plus the price of every item it owns: the starting points when no purchase
// was cut in two.
int pointsAndPricesOwned() {
    DataManager& store = DataManager::getInstance();
    int total = store.loadData("KEY_GAME_COIN", 0, true);
    for (int box = 1; box < LUNCH_BOX_COUNT; ++box) {
        if (store.loadData("KEY_GAME_BOUGHT_BOX_" + std::to_string(box), false, true)) {
            total += GAME_LUNCH_BOX_PRICE_ARRAY[box];
        }
    }
    for (int mat = 1; mat < LUNCH_MAT_COUNT; ++mat) {
        if (store.loadData("KEY_GAME_BOUGHT_MAT_" + std::to_string(mat), false, true)) {
            total += GAME_LUNCH_MAT_PRICE_ARRAY[mat];
        }
    }
    return total;
}

} // namespace

// The process ends after each write in turn, so every point between the parts of a purchase is hit
// when the parts are written apart; the save then holds either both parts or neither.
TEST(PurchaseCrash, AKillBetweenThePartsOfAPurchaseFindsBothOrNeither) {
    constexpr int kMostWrites = 1 + 2 * (LUNCH_BOX_COUNT - 1 + LUNCH_MAT_COUNT - 1) + 1;
    for (const bool backgroundWrites : {false, true}) {
        for (int killAfter = 1; killAfter <= kMostWrites; ++killAfter) {
            ModelSandbox sandbox;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                buyEverything(sandbox.settingsPath(), killAfter, backgroundWrites);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
            sandbox.restart();
            EXPECT_EQ(pointsAndPricesOwned(), kStartingPoints)
                << "killed after write " << killAfter << (backgroundWrites ? " of the writer thread" : "");
        }
    }
}
