/*
 * Plays a simulated career through GameManager on throwaway settings, then formats the totals as
 * text. play() first points the engine's shared singletons at those settings, then builds the
 * manager; each round runs one game, books its score, collects rewards and goes shopping, so what
 * one game earns shapes the choice before the next. The settings object is declared before the
 * manager, so it is destroyed after it and the manager never outlives its storage. The summary is
 * filled in as games finish, so a stop between games leaves it complete for the games played.
 */
#include "sim/CareerSimulator.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryFileLayer.h"
#include "engine/core/UserDefault.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "sim/GameLoop.h"
#include "sim/SettlingView.h"
#include "sim/SimPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

using namespace GameConstant;

namespace {

// A settings file of its own for the run (or settings in memory), removed afterwards with everything
// it set up.
class TemporarySettings {
public:
    // Redirects process-wide singletons, so two of these must not be alive at once. When no
    // directory can be made it returns before changing any of them, and ready_ stays false.
    TemporarySettings(const std::string& assetRoot, SettingsStore store) {
        if (store == SettingsStore::Memory) {
            engine::UserDefault::getInstance().setFileLayer(&memory_);
            engine::UserDefault::getInstance().setFilePath("/kobaru-sim-memory/settings.txt");
            ready_ = true;
        } else {
            std::error_code noTemp;
            // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
            // the pointer it returns points into that string and is copied before the string goes.
            std::string pattern = (std::filesystem::temp_directory_path(noTemp) / "kobaru-sim-XXXXXX").string();
            const char* made = noTemp ? nullptr : mkdtemp(pattern.data());
            if (made == nullptr) {
                return;
            }
            directory_ = made;
            engine::UserDefault::getInstance().setFilePath(directory_ + "/settings.txt");
            ready_ = true;
        }
        engine::FileUtils::getInstance().setResourceRoots({assetRoot});
        LocaleManager::setDeviceLanguageSource([] { return ENGLISH; });
        // An instance made earlier is dropped after the roots and language source are set, so the
        // next one starts from them.
        LocaleManager::destroyInstance();
        // The simulator ships no art, so the banners' missing pictures are expected.
        engine::Log::setSink([](engine::Log::Level level, const std::string& tag, const std::string& line) {
            // rfind with position 0 can match at the start only, which makes it a prefix test.
            if (tag == "engine" && line.rfind("sprite frame", 0) == 0) {
                return;
            }
            // Indexed by the numeric level: the letters must keep the enum's order, and a new
            // level needs a letter here.
            static const char kLevels[] = {'D', 'I', 'W', 'E'};
            std::fprintf(stderr, "%c/%s: %s\n", kLevels[static_cast<int>(level)], tag.c_str(), line.c_str());
        });
    }
    // An object that never became ready changed nothing, so it has nothing to undo.
    ~TemporarySettings() {
        if (!ready_) {
            return;
        }
        engine::Log::setSink({});
        LocaleManager::destroyInstance();
        LocaleManager::setDeviceLanguageSource({});
        engine::UserDefault::getInstance().reset();
        engine::FileUtils::getInstance().reset();
        // Empty with settings in memory, where there is no directory to delete. The error_code
        // overload keeps a failed delete from throwing out of the destructor.
        if (!directory_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(directory_, ignored);
        }
    }
    bool isReady() const { return ready_; }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

private:
    // UserDefault is given this member's address; the destructor body resets UserDefault before
    // members are destroyed.
    engine::MemoryFileLayer memory_;
    std::string directory_;
    bool ready_ = false;
};

// The index counts within its own type, so a box and a topping can share one.
struct Offer {
    ItemType type;
    int index;
    int price;
};

// Everything the shop still sells, cheapest first.
std::vector<Offer> openOffers(const GameManager& manager) {
    std::vector<Offer> offers;
    const ShopManager& shop = *manager.getShopManager();
    for (const int index : shop.getLunchBoxIndexList(false)) {
        offers.push_back({LUNCH_BOX, index, GAME_LUNCH_BOX_PRICE_ARRAY[index]});
    }
    for (const int index : shop.getLunchMatIndexList(false)) {
        offers.push_back({LUNCH_MAT, index, GAME_LUNCH_MAT_PRICE_ARRAY[index]});
    }
    for (const int index : shop.getToppingIndexList(false)) {
        offers.push_back({TOPPING, index, manager.getToppingManager()->getToppingData(index)->getPrice()});
    }
    // Pieces are checked one by one against the whole table instead of through an index list.
    const PieceManager& pieces = *manager.getPieceManager();
    for (int index = 0; index < PIECE_DATA_COUNT; ++index) {
        if (!pieces.hasBoughtPiece(index)) {
            offers.push_back({PIECE, index, pieces.getPieceData(index)->getPrice()});
        }
    }
    // Being stable, the sort leaves equal prices in the order added: boxes, mats, toppings,
    // pieces. The shopping order therefore doesn't depend on the sort's implementation.
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return offers;
}

// Plays one game from the opening pieces to the end, with one continue when the board allows it.
void playGame(GameManager& manager, SimPlayer& player, SimSummary& summary) {
    BlockPuzzleManager& board = *manager.getBlockPuzzleManager();
    manager.setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    manager.startBlockPuzzle();
    // Frames, moves and the shuffle go through the manager, while the loop asks the board itself
    // whether a shuffle or a move is still possible.
    const GameLoop loop{[&manager](float dt) { manager.update(dt); }, [&manager] { return manager.isEndGame(); },
                        [&manager] { return !manager.canMovePuzzle(); }, [&manager] { manager.shuffleBlockPuzzle(); },
                        [&manager](MoveDirection direction) {
                            manager.moveBlockPuzzle(direction);
                        }};
    loop.play(board, player, summary);
}

} // namespace

CareerSimulator::CareerSimulator(uint32_t seed, SimPolicy policy, std::string assetRoot, SettingsStore store)
    : seed_(seed), policy_(policy), assetRoot_(std::move(assetRoot)), store_(store) {}

bool CareerSimulator::play(int games, CareerSummary& career, const std::function<bool()>& stopRequested) {
    const TemporarySettings settings(assetRoot_, store_);
    if (!settings.isReady()) {
        return false;
    }
    GameRandom::seed(static_cast<long>(seed_));
    SimPlayer player(seed_, policy_);
    GameManager manager;
    // Owns the view; the manager gets a bare pointer, which stays valid until the factory runs
    // again and replaces it.
    std::unique_ptr<SettlingView> view;
    manager.setBoardViewFactory([&view](BlockPuzzleManager& board, const BoardViewPlacement&) {
        view = std::make_unique<SettlingView>(board);
        return view.get();
    });
    manager.init();

    // Clears what a reused summary held. A failed start has returned before this and leaves the
    // caller's object as it was.
    career = CareerSummary();
    SimSummary& summary = career.games;
    const auto start = std::chrono::steady_clock::now();
    for (int game = 0; game < games; ++game) {
        // Asked between games, so a game under way is finished and booked first.
        if (stopRequested && stopRequested()) {
            break;
        }
        const std::vector<int> boxes = manager.getShopManager()->getLunchBoxIndexList(true);
        const std::vector<int> cloths = manager.getShopManager()->getLunchMatIndexList(true);
        // The box changes every game, the cloth after each full round of boxes: with 2 boxes and 3
        // cloths, games 0 to 5 take boxes 0,1,0,1,0,1 and cloths 0,0,1,1,2,2. Both lists must have
        // an entry, or the remainder would divide by zero.
        manager.setSelectedLunchBoxIndex(boxes[game % boxes.size()]);
        manager.setSelectedLunchMatIndex(cloths[game / boxes.size() % cloths.size()]);
        manager.shuffleSelectedPiece();

        playGame(manager, player, summary);
        const int score = manager.getCurrScore();
        // Earnings are taken as the change in balance across finishBlockPuzzle(), not worked out
        // from the score, so the balance must be read before that call.
        const int balanceBefore = manager.getCoin();
        manager.finishBlockPuzzle();
        career.pointsEarned += manager.getCoin() - balanceBefore;
        for (const int index : manager.getPendingAchievements()) {
            // emplace leaves an existing entry alone, so the first game at which an achievement
            // showed up is the one kept.
            career.achievementUnlockedAtGame.emplace(index, manager.getGameEndCount());
        }
        manager.showPendingAchievementNoticeMsg();
        ++summary.games;
        summary.totalScore += score;
        summary.bestScore = std::max(summary.bestScore, score);
        // Read before removeBlockPuzzle() below.
        ++summary.gamesByHighestLevel[manager.getBlockPuzzleManager()->getMaxNumLevel()];
        manager.removeBlockPuzzle();

        for (int index = 0; index < ACHIEVEMENT_COUNT; ++index) {
            if (manager.getAchievementManager()->getAchievement(index)->canReceive()) {
                const int before = manager.getCoin();
                manager.receiveAchievement(index);
                career.rewardsCollected += manager.getCoin() - before;
            }
        }
        std::vector<Offer> offers = openOffers(manager);
        // Prices ascend, so the first one out of reach ends the shopping. With 500 points and
        // prices 100, 200 and 300, the first two are bought and the remaining 200 is too little
        // for the third.
        for (const Offer& offer : offers) {
            if (offer.price > manager.getCoin()) {
                break;
            }
            manager.buyItem(offer.type, offer.index);
            career.pointsSpent += offer.price;
            ++career.itemsBought;
        }
        if (manager.getPieceManager()->haveBoughtPiece() && !manager.isRandomPiece()) {
            manager.setRandomPiece(true);
        }
        // Zero means not yet, so the shop is listed again only until the first time it comes up
        // empty. The earlier list won't do, as it predates the purchases.
        if (career.everythingOwnedAtGame == 0 && openOffers(manager).empty()) {
            career.everythingOwnedAtGame = manager.getGameEndCount();
        }
    }
    // Covers shopping and rewards as well as the boards, but not the manager's set-up.
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    career.finalBalance = manager.getCoin();
    return true;
}

std::string formatCareerSummary(const CareerSummary& summary) {
    std::ostringstream out;
    out << formatSimSummary(summary.games);
    out.setf(std::ios::fixed);
    out.precision(1);
    const int games = summary.games.games;
    // The average is guarded for a career stopped before its first game; 1250 points over 4 games
    // print as 312.5.
    out << "points earned " << summary.pointsEarned << " (" << (games ? double(summary.pointsEarned) / games : 0.0)
        << " a game), rewards " << summary.rewardsCollected << ", spent " << summary.pointsSpent << " on "
        << summary.itemsBought << " items, balance " << summary.finalBalance << "\n";
    out << "everything owned after game ";
    if (summary.everythingOwnedAtGame > 0) {
        out << summary.everythingOwnedAtGame << "\n";
    } else {
        out << "(never)\n";
    }
    out << "achievements unlocked " << summary.achievementUnlockedAtGame.size() << " of " << ACHIEVEMENT_COUNT
        << " (achievement: game):";
    for (const auto& [index, game] : summary.achievementUnlockedAtGame) {
        out << " " << index << ": " << game;
    }
    out << "\n";
    return out.str();
}
