/*
 * Carries a game from start or resume through its finish to being forgotten, and keeps the
 * player's progress in step with it. init() loads the stored numbers, builds the managers, points
 * the board's listeners back here and last reads the kept game. From then on the board reports new
 * levels and settled moves, and these callbacks raise banners and rewrite the kept game through
 * DataManager. The managers exist only after init(), so calls such as update() and getCurrScore()
 * must follow it.
 */
#include "model/GameManager.h"

#include "model/GameDataFile.h"
#include "model/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/UserDefault.h"
#include "storage/DataManager.h"

#include <algorithm>
#include <limits>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "GameManager";
constexpr const char* kNoticeSound = "sounds/NSE-S421-110.mp3";

// Each key is read in loadData() and written by the methods that change the value, so altering its
// text would lose what players have already stored.
constexpr const char* kCoinKey = "KEY_GAME_COIN";
constexpr const char* kGameEndCountKey = "KEY_GAME_END_COUNT";
constexpr const char* kHighestLevelKey = "KEY_GAME_HIGHEST_NUM_LEVEL";
constexpr const char* kHighestScoreKey = "KEY_GAME_HIGHEST_SCORE";
constexpr const char* kRandomPieceKey = "KEY_GAME_IS_RAND_PIECE";
constexpr const char* kLunchBoxKey = "KEY_SELECT_BOX";
constexpr const char* kLunchMatKey = "KEY_SELECT_MAT";

// A stored choice outside its range (a failed decrypt reads -1) would name pictures that do not exist.
int32_t indexOrFirst(int32_t index, int count, const char* what) {
    // With a count of 5, indexes 0 to 4 pass, while 5 and -1 both become 0 with a warning.
    if (index >= 0 && index < count) {
        return index;
    }
    engine::Log::warn(kTag, "stored %s %d is out of range; the first is chosen", what, index);
    return 0;
}

} // namespace

GameManager::GameManager() = default;

// The services hold this object's pointer and the settings hold a lambda that captures it, so both
// are withdrawn before the object goes; otherwise either could call into a destroyed manager.
GameManager::~GameManager() {
    if (services_) {
        services_->setGameCenterListener(nullptr);
    }
    if (initialised_) {
        engine::UserDefault::getInstance().setWriteFailureHandler(nullptr);
    }
}

void GameManager::init() {
    if (initialised_) {
        return;
    }
    // Comes before loadKeptGame(), which compares the chosen box and cloth loaded here with those
    // of the kept game.
    loadData();
    const GameDataFile data = GameDataFile::load();
    achievementManager_ = std::make_unique<AchievementManager>(data);
    board_ = std::make_unique<BlockPuzzleManager>();
    // The factory may have been given before there was a board; viewFactory_ has held it until
    // now.
    board_->setViewFactory(viewFactory_);
    // refreshMaxLevel() looks foods up in pieceManager_, which is built further down, so the board
    // must not report a level before then.
    board_->setMaxLevelListener([this] { refreshMaxLevel(); });
    board_->setSettledListener([this] { keepSettledMove(); });
    toppingPlacement_ = std::make_unique<BlockToppingManager>();
    toppingPlacement_->setChangeListener([this] { writeKeptGame(); });
    // The toppings draw on the board's view, so they follow it, also when the scene releases it.
    board_->setViewListener([this] { bindToppingView(); });
    pieceManager_ = std::make_unique<PieceManager>(data);
    // The shop records food and topping purchases in their catalogues, so it comes after both.
    toppingManager_ = std::make_unique<ToppingManager>(data);
    shopManager_ = std::make_unique<ShopManager>(*pieceManager_, *toppingManager_);
    if (services_) {
        services_->setGameCenterListener(this);
    }
    engine::UserDefault::getInstance().setWriteFailureHandler([this] { noticeSaveFailure(); });
    // Needs pieceManager_, both to check the kept recipe against the catalogue and to select its
    // foods.
    loadKeptGame();
    // Until this is true, setGameServices() only stores its pointer and leaves the registration to
    // the lines above.
    initialised_ = true;
}

void GameManager::noticeSaveFailure() {
    // Once a run: the saves go on being retried, and play goes on.
    if (!saveFailureNoticed_) {
        saveFailureNoticed_ = true;
        showNoticeMsg(SAVE_FAILED, 0);
    }
}

void GameManager::reloadData() {
    // A board view still on screen must not outlive the board it reports to.
    if (board_) {
        removeBlockPuzzle();
    }
    // init() returns at once while this is true. Members that it does not rebuild or reload, such
    // as the queued notices and the rank, carry over.
    initialised_ = false;
    init();
}

void GameManager::loadData() {
    DataManager& store = DataManager::getInstance();
    // Clamped on load: a failed decrypt reads -1, and a tampered file can hold anything.
    coin_ = std::max(0, store.loadData(kCoinKey, coin_, true));
    gameEndCount_ = std::max(0, store.loadData(kGameEndCountKey, gameEndCount_, true));
    highestLevel_ = std::max(0, store.loadData(kHighestLevelKey, highestLevel_, true));
    highestScore_ = std::max(0, store.loadData(kHighestScoreKey, highestScore_, true));
    randomPiece_ = store.loadData(kRandomPieceKey, randomPiece_, true);
    selectedLunchBox_ = indexOrFirst(store.loadData(kLunchBoxKey, selectedLunchBox_, true), LUNCH_BOX_COUNT, "box");
    selectedLunchMat_ = indexOrFirst(store.loadData(kLunchMatKey, selectedLunchMat_, true), LUNCH_MAT_COUNT, "cloth");
}

// The former services are told to drop this listener before the pointer to them is lost. Passing
// the same services again skips that step and just registers once more.
void GameManager::setGameServices(GameServices* services) {
    if (services_ && services_ != services) {
        services_->setGameCenterListener(nullptr);
    }
    services_ = services;
    if (services_ && initialised_) {
        services_->setGameCenterListener(this);
    }
}

void GameManager::setBoardViewFactory(BlockPuzzleManager::ViewFactory factory) {
    viewFactory_ = std::move(factory);
    if (board_) {
        // The board gets a copy, because viewFactory_ must stay usable for the next board that
        // reloadData() builds.
        board_->setViewFactory(viewFactory_);
    }
}

void GameManager::setNoticeViewFactory(NoticeView::Factory factory) {
    noticeView_.reset();
    // The banner of the discarded view can no longer report its end, so the queue would wait for
    // it for good if the flag stayed up.
    noticeShowing_ = false;
    if (!factory) {
        return;
    }
    // This callback is what moves the queue on: it lowers the flag and shows the next notice. A
    // view that does not call it leaves later notices waiting behind its banner.
    noticeView_ = factory([this] {
        noticeShowing_ = false;
        showNextNoticeMsg();
    });
    showNextNoticeMsg();
}

void GameManager::setParentNode(engine::Node* node) {
    if (noticeView_) {
        noticeView_->setParentNode(node);
    }
}

void GameManager::update(float dt) {
    board_->update(dt);
}

BlockPuzzleView* GameManager::setupBlockPuzzle(engine::Node* parent, const engine::Vec2& position, int zOrder,
                                               BlockPuzzleManager::StatusCallback callback) {
    return board_->setup(parent, position, zOrder, callback);
}

void GameManager::startBlockPuzzle() {
    // Held to the end of the method, so that a raised highest level and the new kept game go out
    // in one write.
    const DataManager::Batch oneWrite;
    keptGame_.reset();
    // Must be set before writeKeptGame(), which does nothing without it. The pieces go on before
    // that call too, since an empty board is not kept.
    gameInProgress_ = true;
    stage_ = KeptGame::Stage::PLAYING;
    continueUsed_ = false;
    board_->addPiece(1);
    board_->addPiece();
    refreshMaxLevel();
    // The new game replaces whatever was kept.
    writeKeptGame();
}

BlockPuzzleView* GameManager::resetBlockPuzzle() {
    BlockPuzzleView* view = board_->reset();
    startBlockPuzzle();
    return view;
}

void GameManager::moveBlockPuzzle(MoveDirection direction) {
    board_->move(direction, false);
    // Catches levels the move has already reached. While pieces are still moving, only the save is
    // put off, until keepSettledMove().
    refreshMaxLevel();
}

void GameManager::shuffleBlockPuzzle() {
    // When the board answers false, the continue stays unspent and nothing is written.
    if (board_->shuffle()) {
        continueUsed_ = true;
        // The continue is spent: a kill now must not offer it again.
        writeKeptGame();
    }
}

// Call this once for each game, as each call pays points and counts a finished game. A caller that
// resumes a game can tell from getKeptStage() being FINISHED that this has been done.
void GameManager::finishBlockPuzzle() {
    const DataManager::Batch oneWrite;
    const int32_t score = board_->getScore();
    if (score > highestScore_) {
        highestScore_ = score;
        DataManager::getInstance().saveData(kHighestScoreKey, highestScore_, true);
    }
    refreshMaxLevel();
    // Integer division drops the last digit: a score of 1239 pays 123 points, and a score below 10
    // pays none.
    addCoin(score / 10);
    // Stays at the maximum once there, because adding 1 would overflow a signed integer.
    gameEndCount_ = gameEndCount_ == std::numeric_limits<int32_t>::max() ? gameEndCount_ : gameEndCount_ + 1;
    DataManager::getInstance().saveData(kGameEndCountKey, gameEndCount_, true);
    const int playCountAchievement = achievementManager_->unlockWithPlayCount(gameEndCount_);
    // -1 means that this count unlocks nothing. Other indexes wait in pendingAchievements_ until
    // showPendingAchievementNoticeMsg() turns them into banners.
    if (playCountAchievement != -1) {
        pendingAchievements_.push_back(playCountAchievement);
    }
    PieceManager::KindCounts counts{};
    pieceManager_->getPieceTypeCountArray(board_->getPieceLevelList(), counts);
    for (const int index :
         achievementManager_->unlockWithBento(selectedLunchBox_, selectedLunchMat_, counts, board_->getPieceCount())) {
        pendingAchievements_.push_back(index);
    }
    // With the accounting above, so that a game resumed after a kill is never counted twice.
    stage_ = KeptGame::Stage::FINISHED;
    writeKeptGame();
    if (services_) {
        services_->postLeaderboardScore(LEADERBOARD, score);
    }
}

void GameManager::removeBlockPuzzle() {
    // Storage is left alone: a language change rebuilds everything with a kept game still waiting.
    gameInProgress_ = false;
    // gameInProgress_ is already false here, so if clearing the toppings or the board reports a
    // change, writeKeptGame() returns at once and the stored game stays as it was.
    resetBlockTopping();
    board_->resetData();
    // A level reached by a move left before it settled.
    saveHighestLevel();
}

void GameManager::resetBlockTopping() {
    toppingPlacement_->reset();
}

bool GameManager::isEndGame() const {
    return board_->getGameStatus() == END;
}

bool GameManager::canMovePuzzle() const {
    return !isEndGame() && !board_->isMovingPiece();
}

void GameManager::refreshMaxLevel() {
    const int32_t maxLevel = board_->getMaxNumLevel();
    if (highestLevel_ >= maxLevel) {
        return;
    }
    // With 4 as the highest so far and 6 on the board, levels 5 and 6 are announced, each with the
    // food now chosen for it. Raising highestLevel_ afterwards keeps the next call from announcing
    // them again.
    for (int level = highestLevel_ + 1; level <= maxLevel; ++level) {
        showNoticeMsg(NEW_FOOD, pieceManager_->getCurrPieceIndex(level));
    }
    highestLevel_ = maxLevel;
    highestLevelUnsaved_ = true;
    // A swipe's merges are saved when the move settles, in one write with the board they made.
    if (!board_->isMovingPiece()) {
        saveHighestLevel();
    }
}

void GameManager::saveHighestLevel() {
    // Settling a move, leaving a game and refreshMaxLevel() all come here, so the flag limits the
    // work to one save for each raise.
    if (highestLevelUnsaved_) {
        highestLevelUnsaved_ = false;
        DataManager::getInstance().saveData(kHighestLevelKey, highestLevel_, true);
    }
}

int GameManager::getCurrScore() const {
    return board_->getScore();
}

void GameManager::addCoin(int delta) {
    // Summed in 64 bits because 2147483647 + 10 does not fit in 32; the clamp then gives
    // 2147483647. A balance of 50 with a delta of -80 ends at 0.
    const int64_t sum = static_cast<int64_t>(coin_) + delta;
    coin_ = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    DataManager::getInstance().saveData(kCoinKey, coin_, true);
}

void GameManager::buyItem(ItemType type, int index) {
    // Whatever the shop saves for the purchase goes out in the same write as the lowered balance.
    const DataManager::Batch oneWrite;
    const int price = shopManager_->buyItem(type, index);
    // A price of 0 leaves the balance and its stored value untouched.
    if (price != 0) {
        addCoin(-price);
    }
}

void GameManager::receiveAchievement(int index) {
    const DataManager::Batch oneWrite;
    addCoin(achievementManager_->receiveReward(index));
}

void GameManager::setRandomPiece(bool random) {
    randomPiece_ = random;
    DataManager::getInstance().saveData(kRandomPieceKey, randomPiece_, true);
}

// Expects an index from 0 to LUNCH_BOX_COUNT - 1; the range is applied on load, by indexOrFirst().
void GameManager::setSelectedLunchBoxIndex(int index) {
    selectedLunchBox_ = index;
    DataManager::getInstance().saveData(kLunchBoxKey, selectedLunchBox_, true);
}

void GameManager::setSelectedLunchMatIndex(int index) {
    selectedLunchMat_ = index;
    DataManager::getInstance().saveData(kLunchMatKey, selectedLunchMat_, true);
}

// Raises the level without any banner, unlike refreshMaxLevel(). A level at or below the present
// one is ignored, so this cannot lower it.
void GameManager::setHighestNumLevel(int level) {
    if (level > highestLevel_) {
        highestLevel_ = level;
        DataManager::getInstance().saveData(kHighestLevelKey, highestLevel_, true);
    }
}

void GameManager::shuffleSelectedPiece() {
    if (randomPiece_) {
        pieceManager_->shuffleSelectedPiece();
    }
}

void GameManager::showNoticeMsg(NoticeType type, int value) {
    // Type and value go into two queues that are pushed and popped together, so the same position
    // in both belongs to one notice.
    noticeTypes_.push_back(type);
    noticeValues_.push_back(value);
    // Only a notice that finds the queue empty and no banner up starts the display itself; the
    // others are fetched by the view's callback.
    if (noticeTypes_.size() == 1 && !noticeShowing_) {
        showNextNoticeMsg();
    }
}

void GameManager::showNextNoticeMsg() {
    // The callback after the last banner ends here with the flag already down, so the next notice
    // shows at once.
    if (noticeTypes_.empty() || !noticeView_) {
        return;
    }
    if (services_) {
        services_->playEffect(kNoticeSound);
    }
    noticeShowing_ = true;
    noticeView_->showBanner(noticeTypes_.front(), noticeValues_.front());
    // Taken off once handed to the view, so getQueuedNoticeCount() does not include the banner on
    // screen.
    noticeTypes_.pop_front();
    noticeValues_.pop_front();
}

void GameManager::showPendingAchievementNoticeMsg() {
    for (const int index : pendingAchievements_) {
        showNoticeMsg(ACHIEVEMENT, index);
    }
    // Emptied so that a second call does not announce the same achievements again.
    pendingAchievements_.clear();
}

void GameManager::onGameCenterConnectionStatusChanged(int /*status*/) {}

void GameManager::onGameCenterScoreSubmitted(const std::string& /*name*/, long /*score*/, bool /*flag1*/,
                                             bool /*flag2*/, bool /*flag3*/) {
    if (services_) {
        // The new score may have moved the player, so the rank is asked for only once the score is
        // in.
        services_->getLeaderboardRanking(LEADERBOARD);
    }
}

void GameManager::onGameCenterRankRetrieved(const std::string& /*name*/, int rank) {
    currentRank_ = rank;
}

void GameManager::loadKeptGame() {
    keptGame_.reset();
    DataManager& store = DataManager::getInstance();
    // Looks at the stored text without decrypting it. Empty text is how forgetKeptGame() leaves
    // the entry, so it counts as no game rather than a damaged one and logs nothing.
    if (store.loadData(KEPT_GAME_KEY, std::string(), false).empty()) {
        return;
    }
    std::string problem = "it does not decrypt";
    const std::string text = store.loadData(KEPT_GAME_KEY, std::string(), true);
    // Text that comes back empty keeps the reason set above; otherwise decode() or fitsCatalogue()
    // replaces it with its own for the log line.
    std::optional<KeptGame> game = text.empty() ? std::nullopt : KeptGame::decode(text, problem);
    if (game && !game->fitsCatalogue(*pieceManager_, problem)) {
        game.reset();
    }
    if (!game) {
        engine::Log::warn(kTag, "the kept game is dropped (%s); a fresh game starts", problem.c_str());
        // Clears the stored text as well, so the same warning does not return at the next start.
        forgetKeptGame();
        return;
    }
    keptGame_ = std::move(game);
    // The resumed game looks as it did: its box, cloth and recipe, whatever was chosen since.
    if (keptGame_->box != selectedLunchBox_) {
        setSelectedLunchBoxIndex(keptGame_->box);
    }
    if (keptGame_->cloth != selectedLunchMat_) {
        setSelectedLunchMatIndex(keptGame_->cloth);
    }
    // Level 1 sits in recipe[0], hence the - 1. fitsCatalogue() has already established that each
    // food is owned and belongs to its level.
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        if (pieceManager_->getCurrPieceIndex(level) != keptGame_->recipe[level - 1]) {
            pieceManager_->setSelectedPiece(keptGame_->recipe[level - 1], level);
        }
    }
}

BlockPuzzleView* GameManager::resumeBlockPuzzle(engine::Node* parent, const engine::Vec2& position, int zOrder,
                                                BlockPuzzleManager::StatusCallback callback) {
    if (!keptGame_) {
        return nullptr;
    }
    // Copied out because keptGame_ is emptied next while the rest of the method still reads the
    // game. A second call then finds nothing to resume.
    const KeptGame game = *keptGame_;
    keptGame_.reset();
    BlockPuzzleView* view = setupBlockPuzzle(parent, position, zOrder, std::move(callback));
    gameInProgress_ = true;
    stage_ = game.stage;
    continueUsed_ = game.continueUsed;
    board_->restore(game.cells, game.score, game.maxLevel);
    for (const KeptGame::Topping& topping : game.toppings) {
        toppingPlacement_->restoreTopping(topping.index, topping.row, topping.column);
    }
    // Raises highestLevel_ if the restored board stands above it.
    refreshMaxLevel();
    if (keptGameListener_) {
        keptGameListener_("resume", currentGame());
    }
    return view;
}

KeptGame GameManager::currentGame() const {
    KeptGame game;
    game.cells = board_->getLevelGrid();
    game.score = board_->getScore();
    game.maxLevel = board_->getMaxNumLevel();
    game.continueUsed = continueUsed_;
    game.box = selectedLunchBox_;
    game.cloth = selectedLunchMat_;
    for (int level = 1; level <= RECIPE_LEVEL_COUNT; ++level) {
        game.recipe[level - 1] = pieceManager_->getCurrPieceIndex(level);
    }
    game.stage = stage_;
    const std::vector<int>& placed = toppingPlacement_->getPlacedToppings();
    // A topping still following the finger is not placed until the player keeps it.
    const size_t kept = placed.size() - (toppingPlacement_->isEnabledMovingTopping() && !placed.empty() ? 1 : 0);
    // With three toppings placed and the last still being moved, kept is 2, so only positions 0
    // and 1 are recorded. The one being moved is taken to be the last in the list.
    for (size_t i = 0; i < kept; ++i) {
        KeptGame::Topping topping{placed[i], 0, 0};
        toppingPlacement_->getToppingCell(static_cast<int>(i), topping.row, topping.column);
        game.toppings.push_back(topping);
    }
    return game;
}

void GameManager::writeKeptGame() {
    // decode() rejects a record with an empty board, so writing one would replace a usable game
    // with one that cannot be resumed.
    if (!gameInProgress_ || board_->getPieceCount() == 0) {
        return;
    }
    const KeptGame game = currentGame();
    DataManager::getInstance().saveData(KEPT_GAME_KEY, game.encode(), true);
    if (keptGameListener_) {
        keptGameListener_("keep", game);
    }
}

void GameManager::keepSettledMove() {
    saveHighestLevel();
    writeKeptGame();
}

void GameManager::keepGame() {
    if (!board_->isMovingPiece()) {
        writeKeptGame();
    }
}

void GameManager::keepToppingStage() {
    // Has to change before a topping is kept, because decode() refuses toppings on a game whose
    // stage is still PLAYING.
    stage_ = KeptGame::Stage::TOPPING;
    writeKeptGame();
}

void GameManager::forgetKeptGame() {
    keptGame_.reset();
    gameInProgress_ = false;
    DataManager& store = DataManager::getInstance();
    // With nothing stored there is nothing to clear, so a repeated call neither saves nor sends a
    // "forget" event.
    if (store.loadData(KEPT_GAME_KEY, std::string(), false).empty()) {
        return;
    }
    // Empty, which no kept game encrypts to, so that there is nothing to decrypt.
    store.saveData(KEPT_GAME_KEY, std::string(), false);
    if (keptGameListener_) {
        keptGameListener_("forget", currentGame());
    }
}

void GameManager::bindToppingView() {
    // The cast yields null when the board has no view or its view is not a BlockToppingView, and
    // setup() is then given null.
    toppingPlacement_->setup(dynamic_cast<BlockToppingView*>(board_->getView()));
}
