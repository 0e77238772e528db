#pragma once

#include "model/AchievementManager.h"
#include "model/BlockPuzzleManager.h"
#include "model/BlockToppingManager.h"
#include "model/GameCenterListener.h"
#include "model/GameConstant.h"
#include "model/KeptGame.h"
#include "model/NoticeView.h"
#include "model/PieceManager.h"
#include "model/ShopManager.h"
#include "model/ToppingManager.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GameServices;

namespace engine {
class Node;
}

// The owner of the player's progress and of the game in progress: the board, the topping placement,
// the catalogues, the shop and the achievements, plus the points balance, the best score, the highest
// food level reached, the finished-game count and the chosen box, cloth and random-recipe flag. Each
// value is saved the moment it changes. It queues the slide-in notice banners and keeps the player's
// leaderboard rank as the game-services listener.
//
// Main thread only.
class GameManager : public GameCenterListener {
public:
    static constexpr const char* LEADERBOARD = "kobaru_score_ranking";

    GameManager();
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Loads the progress and builds every manager from the save data and the data files; once only.
    void init();
    // Rebuilds everything from storage, so that catalogue texts follow a language change.
    void reloadData();
    void loadData();

    // Not owned; null sends leaderboard calls and sounds nowhere. Registered as listener by init().
    void setGameServices(GameServices* services);
    // Kept across reloadData and given to every board this manager builds.
    void setBoardViewFactory(BlockPuzzleManager::ViewFactory factory);
    // Kept for the whole run, so that banners on screen survive a reload. Without a view, notices wait
    // in the queue until one is given.
    void setNoticeViewFactory(NoticeView::Factory factory);
    // Hosts the notice banners on the current scene (z order 3100); null takes them off any scene.
    void setParentNode(engine::Node* node);
    void update(float dt);

    BlockPuzzleView* setupBlockPuzzle(engine::Node* parent, const engine::Vec2& position, int zOrder,
                                      BlockPuzzleManager::StatusCallback callback);
    void startBlockPuzzle();
    BlockPuzzleView* resetBlockPuzzle();
    void moveBlockPuzzle(GameConstant::MoveDirection direction);
    void shuffleBlockPuzzle();
    // End-of-game accounting: best score, new food levels, points (a tenth of the score), the game
    // count, achievements, then the leaderboard.
    void finishBlockPuzzle();
    void removeBlockPuzzle();
    void resetBlockTopping();
    bool isEndGame() const;
    bool canMovePuzzle() const;
    // Queues a NEW_FOOD banner for every level above the highest reached, lowest first.
    void refreshMaxLevel();

    // --- The game in progress survives the app being killed: it is kept after every settled move,
    // every kept or removed topping, the start of the topping stage, the finish and on going to the
    // background, and forgotten at the result page or when the next game starts.
    static constexpr const char* KEPT_GAME_KEY = "KEY_KEPT_GAME";
    // The kept game found by init(), waiting to be resumed; null when there is none (a damaged one
    // is dropped with a log line).
    const KeptGame* getKeptGame() const { return keptGame_ ? &*keptGame_ : nullptr; }
    // As setupBlockPuzzle, then the kept game goes on the new board; null, doing nothing, when none
    // waits.
    BlockPuzzleView* resumeBlockPuzzle(engine::Node* parent, const engine::Vec2& position, int zOrder,
                                       BlockPuzzleManager::StatusCallback callback);
    KeptGame::Stage getKeptStage() const { return stage_; }
    bool isContinueUsed() const { return continueUsed_; }
    // Keeps the game as it stands, unless no game is in progress or a move is still under way (its
    // settling keeps it).
    void keepGame();
    void keepToppingStage();
    void forgetKeptGame();
    // Told of every kept-game event: "keep" and "forget" once the settings hold the change (their
    // write follows on the writer thread, in one write with the rest of the move, finish or new
    // game), "resume" with the board as restored; for tools that check what survives a kill.
    using KeptGameListener = std::function<void(const char* event, const KeptGame& game)>;
    void setKeptGameListener(KeptGameListener listener) { keptGameListener_ = std::move(listener); }

    int getCurrScore() const;
    int getCurrRank() const { return currentRank_; }
    int getCoin() const { return coin_; }
    int getGameEndCount() const { return gameEndCount_; }
    int getHighestNumLevel() const { return highestLevel_; }
    int getHighestScore() const { return highestScore_; }
    int getSelectedLunchBoxIndex() const { return selectedLunchBox_; }
    int getSelectedLunchMatIndex() const { return selectedLunchMat_; }
    bool isRandomPiece() const { return randomPiece_; }

    // The balance stays within 0 ... INT32_MAX whatever the delta.
    void addCoin(int delta);
    // Pays the shop's price for the item; the caller has checked the balance.
    void buyItem(GameConstant::ItemType type, int index);
    void receiveAchievement(int index);
    void setRandomPiece(bool random);
    void setSelectedLunchBoxIndex(int index);
    void setSelectedLunchMatIndex(int index);
    void setHighestNumLevel(int level);
    void shuffleSelectedPiece();

    void showNoticeMsg(GameConstant::NoticeType type, int value);
    void showNextNoticeMsg();
    void showPendingAchievementNoticeMsg();
    bool isShowingNotice() const { return noticeShowing_; }
    size_t getQueuedNoticeCount() const { return noticeTypes_.size(); }
    const std::vector<int>& getPendingAchievements() const { return pendingAchievements_; }

    AchievementManager* getAchievementManager() const { return achievementManager_.get(); }
    BlockPuzzleManager* getBlockPuzzleManager() const { return board_.get(); }
    BlockToppingManager* getBlockToppingManager() const { return toppingPlacement_.get(); }
    PieceManager* getPieceManager() const { return pieceManager_.get(); }
    ShopManager* getShopManager() const { return shopManager_.get(); }
    ToppingManager* getToppingManager() const { return toppingManager_.get(); }
    NoticeView* getNoticeView() const { return noticeView_.get(); }

    void onGameCenterConnectionStatusChanged(int status) override;
    void onGameCenterScoreSubmitted(const std::string& name, long score, bool flag1, bool flag2, bool flag3) override;
    void onGameCenterRankRetrieved(const std::string& name, int rank) override;

private:
    void bindToppingView();
    void loadKeptGame();
    KeptGame currentGame() const;
    void writeKeptGame();
    // The board and the levels its move reached, in the settled move's one write.
    void keepSettledMove();
    void saveHighestLevel();
    // Tells the player, once, that progress cannot be written.
    void noticeSaveFailure();

    std::unique_ptr<AchievementManager> achievementManager_;
    std::unique_ptr<BlockPuzzleManager> board_;
    std::unique_ptr<BlockToppingManager> toppingPlacement_;
    std::unique_ptr<PieceManager> pieceManager_;
    std::unique_ptr<ToppingManager> toppingManager_;
    std::unique_ptr<ShopManager> shopManager_;
    std::unique_ptr<NoticeView> noticeView_;
    GameServices* services_ = nullptr;
    BlockPuzzleManager::ViewFactory viewFactory_;
    bool initialised_ = false;
    int32_t coin_ = 0;
    int32_t gameEndCount_ = 0;
    int32_t highestLevel_ = 0;
    int32_t highestScore_ = 0;
    int32_t selectedLunchBox_ = 0;
    int32_t selectedLunchMat_ = 0;
    bool randomPiece_ = false;
    int32_t currentRank_ = 0;
    bool noticeShowing_ = false;
    bool saveFailureNoticed_ = false;
    // A level reached by a swipe whose move has not settled yet.
    bool highestLevelUnsaved_ = false;
    std::deque<int> noticeValues_;
    std::vector<int> pendingAchievements_;
    std::deque<GameConstant::NoticeType> noticeTypes_;
    std::optional<KeptGame> keptGame_;
    bool gameInProgress_ = false;
    KeptGame::Stage stage_ = KeptGame::Stage::PLAYING;
    bool continueUsed_ = false;
    KeptGameListener keptGameListener_;
};
