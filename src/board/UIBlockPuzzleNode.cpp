/*
 * Turns the board model's calls into animated sprites and reports back when they have settled.
 * Slides and shuffles change grid_ at once, while the sprites are still on their way; a merge
 * empties its two cells and fills the target later through putPiece. The calls raise moving_ or
 * putting_, and update lowers them once no piece in grid_ runs an action, then calls the manager.
 * The cell markers double as the position table for pieces and toppings. Toppings form a stack
 * whose last entry is the active one.
 */
#include "board/UIBlockPuzzleNode.h"

#include "app/Game.h"
#include "board/PieceImage.h"
#include "board/ToppingImage.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "model/PieceManager.h"
#include "model/ToppingManager.h"
#include "services/AudioManager.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

#include <algorithm>
#include <cstdlib>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "board";
constexpr int kFirstRowZOrder = 2000;
constexpr int kRowZOrderStep = 10;
// Merge timeline of the first piece, in seconds: squashed at 0.075, merged piece put at 0.075 +
// 0.0375 = 0.1125, removed at 0.15, which equals SLIDE_SECONDS. Changing one value shifts these
// steps against the slide.
constexpr double kHideDelay = 0.075;
constexpr double kCombineStep = 0.0375;
constexpr float kPopScale = 1.1f;
// Growing and settling take 0.07 + 0.08 = 0.15 s. kStretchDelay must be no shorter, or the pop and
// the stretch would both drive the scale at once.
constexpr double kPopGrowSeconds = 0.07;
constexpr double kPopSettleSeconds = 0.08;
constexpr double kStretchDelay = 0.15;
constexpr double kStretchSeconds = 0.01875;
constexpr float kStretchScaleY = 1.2f;
constexpr float kFlashHold = 0.15f;
constexpr float kFlashFade = 0.0375f;
constexpr int kToppingStartRow = 2;
constexpr int kToppingFallbackRow = 1;
constexpr int kToppingColumn = 2;

// Row-major index shared by grid_, markers_ and the shuffle order: with four cells to a side, (1,
// 2) is 1 * 4 + 2 = 6. Nothing is range-checked here; that is isCell's part.
int cellOf(int row, int column) {
    return row * BOARD_SIZE + column;
}

bool isCell(int row, int column) {
    return row >= 0 && row < BOARD_SIZE && column >= 0 && column < BOARD_SIZE;
}

engine::Action popIn() {
    return engine::sequence({engine::scaleTo(kPopGrowSeconds, kPopScale), engine::scaleTo(kPopSettleSeconds, 1.0f)});
}

BlockPuzzleView* createPlaced(BlockPuzzleManager& board, const UIBlockPuzzleNode::Catalogues& catalogues,
                              const BoardViewPlacement& placement) {
    if (placement.parent == nullptr) {
        // Nothing would own the node: the board plays unseen instead.
        engine::Log::warn(kTag, "a board view needs a parent; the board runs without one");
        return nullptr;
    }
    UIBlockPuzzleNode* node = UIBlockPuzzleNode::create(board, catalogues);
    if (node == nullptr) {
        engine::Log::error(kTag, "the board view could not be built");
        return nullptr;
    }
    node->setPosition(placement.position);
    placement.parent->addChild(node, placement.zOrder);
    return node;
}

UIBlockPuzzleNode::Catalogues cataloguesOf(const GameManager& gameManager) {
    return {gameManager.getPieceManager(), gameManager.getToppingManager()};
}

} // namespace

BlockPuzzleManager::ViewFactory UIBlockPuzzleNode::factory() {
    return [](BlockPuzzleManager& board, const BoardViewPlacement& placement) {
        return createPlaced(board, cataloguesOf(Game::gameManager()), placement);
    };
}

// Captures the game manager by reference, so it has to outlive the returned function.
BlockPuzzleManager::ViewFactory UIBlockPuzzleNode::factory(const GameManager& gameManager) {
    return [&gameManager](BlockPuzzleManager& board, const BoardViewPlacement& placement) {
        return createPlaced(board, cataloguesOf(gameManager), placement);
    };
}

UIBlockPuzzleNode* UIBlockPuzzleNode::create(BlockPuzzleManager& manager, const Catalogues& catalogues) {
    return engine::createAutoreleased<UIBlockPuzzleNode>(manager, catalogues);
}

bool UIBlockPuzzleNode::init(BlockPuzzleManager& manager, const Catalogues& catalogues) {
    // Only the piece catalogue is required: putPiece uses it unchecked, while addTopping copes
    // with a null topping catalogue.
    if (catalogues.pieces == nullptr || !engine::Node::init()) {
        return false;
    }
    manager_ = &manager;
    catalogues_ = catalogues;
    base_ = engine::Sprite::createWithSpriteFrameName("game_area.png");
    addChild(base_, BASE_Z_ORDER);
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            // Markers start hidden until refreshToppingUI shows them. Pieces and toppings take
            // their positions from them, so all must exist before the first put.
            engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("topping_area.png");
            marker->setPosition(cellCentre(row, column));
            addChild(marker, MARKER_Z_ORDER);
            marker->setVisible(false);
            markers_[cellOf(row, column)] = marker;
        }
    }
    cellSize_ = markers_[0]->getContentSize();
    return true;
}

UIBlockPuzzleNode::~UIBlockPuzzleNode() {
    detachFromBoard();
}

void UIBlockPuzzleNode::cleanup() {
    detachFromBoard();
    engine::Node::cleanup();
}

// Clears manager_ first, so update makes no more callbacks to the board. Both cleanup and the
// destructor come through here, so releaseFromBoard has to bear a second call.
void UIBlockPuzzleNode::detachFromBoard() {
    manager_ = nullptr;
    releaseFromBoard();
}

// Centres the grid on the node's origin: half is 128 * 3 / 2 = 192, so (0, 0) lies at (-192, 192)
// and (1, 2) at (64, 64). Rows count downwards while y grows upwards, hence the opposite signs.
engine::Vec2 UIBlockPuzzleNode::cellCentre(int row, int column) {
    const float half = CELL_PITCH * (BOARD_SIZE - 1) / 2;
    return {static_cast<float>(column) * CELL_PITCH - half, half - static_cast<float>(row) * CELL_PITCH};
}

// Rows get 2000, 2010, 2020 and 2030. The gap leaves room for a topping's place order: order 3 in
// row 1 draws at 2013, above that row's pieces and below those of row 2.
int UIBlockPuzzleNode::cellZOrder(int row) {
    return kFirstRowZOrder + kRowZOrderStep * row;
}

PieceImage* UIBlockPuzzleNode::pieceAt(int row, int column) const {
    return isCell(row, column) ? grid_[cellOf(row, column)] : nullptr;
}

engine::Sprite* UIBlockPuzzleNode::cellMarker(int row, int column) const {
    return isCell(row, column) ? markers_[cellOf(row, column)] : nullptr;
}

BoardViewPlacement UIBlockPuzzleNode::placement() const {
    return {getParent(), getPosition(), getLocalZOrder()};
}

void UIBlockPuzzleNode::removeFromParent() {
    engine::Node::removeFromParentAndCleanup(true);
}

// --- Pieces

void UIBlockPuzzleNode::putPiece(int row, int column, int level, bool fromMerge) {
    restTimer_ = 0;
    restEnabled_ = false;
    // A put made by a merge raises no flag, so it leads to no putPieceDoneCallback of its own.
    if (!fromMerge) {
        // Set first: a put that shows nothing still reports its end.
        putting_ = true;
    }
    if (!isCell(row, column)) {
        engine::Log::error(kTag, "put on cell (%d, %d) ignored", row, column);
        return;
    }
    PieceImage* piece = PieceImage::create(row, column, level, catalogues_.pieces->getPieceDataByLevel(level));
    if (piece == nullptr) {
        engine::Log::error(kTag, "no piece of level %d could be made", level);
        return;
    }
    // A reference into grid_, so the assignment below fills the cell itself. The old piece leaves
    // the scene before its pointer is overwritten.
    PieceImage*& cell = grid_[cellOf(row, column)];
    if (cell != nullptr) {
        engine::Log::warn(kTag, "put on occupied cell (%d, %d) replaces its piece", row, column);
        cell->removeFromParent();
    }
    cell = piece;
    piece->setPosition(markers_[cellOf(row, column)]->getPosition());
    addChild(piece, cellZOrder(row));
    piece->setScale(0);
    piece->runAction(popIn());
    if (fromMerge) {
        Game::showStarEffect(this, piece->getPosition());
        piece->showFadeOutWhiteColor(kFlashHold, kFlashFade);
        // Runs beside the pop on the same node, but waits out its 0.15 s; stretch and flash then
        // both end at 0.1875 s.
        piece->runAction(
            engine::sequence({engine::delay(kStretchDelay), engine::scaleTo(kStretchSeconds, 1.0f, kStretchScaleY),
                              engine::scaleTo(kStretchSeconds, 1.0f, 1.0f)}));
    }
}

// One swipe can move several pieces, but the sound plays for the first alone. update clears the
// flag when the move ends.
void UIBlockPuzzleNode::playSlideSoundOnce() {
    if (slideSoundPlayed_) {
        return;
    }
    slideSoundPlayed_ = true;
    AudioManager::getInstance().playSfx(SLIDE_SOUND, false);
}

void UIBlockPuzzleNode::movePiece(int fromRow, int fromColumn, int toRow, int toColumn) {
    if (fromRow == toRow && fromColumn == toColumn) {
        return;
    }
    if (!isCell(fromRow, fromColumn) || !isCell(toRow, toColumn)) {
        engine::Log::error(kTag, "move (%d, %d) > (%d, %d) ignored", fromRow, fromColumn, toRow, toColumn);
        return;
    }
    playSlideSoundOnce();
    restTimer_ = 0;
    restEnabled_ = false;
    setIsPlayPieceAnimation(false);
    // Raised before the piece is checked, so a move from an empty cell still ends in
    // movePieceDoneCallback.
    moving_ = true;

    PieceImage* piece = grid_[cellOf(fromRow, fromColumn)];
    grid_[cellOf(fromRow, fromColumn)] = nullptr;
    if (piece == nullptr) {
        engine::Log::error(kTag, "no piece to move on (%d, %d)", fromRow, fromColumn);
        return;
    }
    // Overwrites the destination entry without removing a piece that stood there, so the caller
    // has to order its moves to land on vacated cells.
    grid_[cellOf(toRow, toColumn)] = piece;
    piece->setPosIndex(toRow, toColumn);
    piece->setLocalZOrder(cellZOrder(toRow));
    piece->runAction(engine::moveTo(SLIDE_SECONDS, markers_[cellOf(toRow, toColumn)]->getPosition()));
}

void UIBlockPuzzleNode::combinePiece(int row1, int column1, int row2, int column2, int toRow, int toColumn,
                                     MoveDirection direction) {
    if (!isCell(row1, column1) || !isCell(row2, column2) || !isCell(toRow, toColumn)) {
        engine::Log::error(kTag, "merge onto (%d, %d) ignored", toRow, toColumn);
        return;
    }
    AudioManager::getInstance().playSfx(MERGE_SOUND, false);
    restTimer_ = 0;
    restEnabled_ = false;
    moving_ = true;

    PieceImage* first = grid_[cellOf(row1, column1)];
    PieceImage* second = grid_[cellOf(row2, column2)];
    // Both cells are emptied now because putPiece removes any piece it finds on the target. An old
    // sprite left there would be taken out while its own sequence is still running.
    grid_[cellOf(row1, column1)] = nullptr;
    grid_[cellOf(row2, column2)] = nullptr;
    if (first == nullptr || second == nullptr) {
        engine::Log::error(kTag, "a merge onto (%d, %d) is missing a piece", toRow, toColumn);
    }
    const engine::Vec2 target = markers_[cellOf(toRow, toColumn)]->getPosition();

    if (first != nullptr) {
        first->setIsPlayAnimation(false, true);
        // The target cell and the direction travel on the piece, in its position index and tag;
        // the callbacks below read them back when they run.
        first->setPosIndex(toRow, toColumn);
        first->setTag(direction);
        // The new level comes from the first piece alone: its badge level plus one, so 3 gives 4.
        // The sequence has to end in removeSelf, since grid_ no longer refers to this sprite.
        first->runAction(engine::sequence(
            {engine::delay(kHideDelay),
             engine::call([first] { first->showCombineAnimation(static_cast<MoveDirection>(first->getTag())); }),
             engine::delay(kCombineStep), engine::call([this, first] {
                 const engine::Vec2 cell = first->getPosIndex();
                 putPiece(static_cast<int>(cell.x), static_cast<int>(cell.y), first->getLevel() + 1, true);
             }),
             engine::delay(kCombineStep), engine::removeSelf()}));
        if (row1 != toRow || column1 != toColumn) {
            first->runAction(engine::moveTo(SLIDE_SECONDS, target));
            playSlideSoundOnce();
        }
    }
    if (second != nullptr) {
        second->setIsPlayAnimation(false, true);
        second->runAction(engine::sequence(
            {engine::delay(kHideDelay), engine::hide(), engine::delay(kHideDelay), engine::removeSelf()}));
        // A partner one cell from the target gets the 0.3 s move, which its removal at 0.15 s cuts
        // short. Towards (1, 0) this applies from (1, 1); from (1, 2) the column difference is 2
        // and the partner slides in 0.15 s.
        const bool nextToTarget = (row2 == toRow && std::abs(column2 - toColumn) == 1) ||
                                  (column2 == toColumn && std::abs(row2 - toRow) == 1);
        if (nextToTarget) {
            second->runAction(engine::moveTo(ADJACENT_PARTNER_SECONDS, target));
        } else {
            second->runAction(engine::moveTo(SLIDE_SECONDS, target));
            playSlideSoundOnce();
        }
    }
}

// newCells maps old cells to new ones: a 6 at index 0 sends the piece of (0, 0) to (1, 2). Null
// entries are moved too, which empties the cells they land on.
void UIBlockPuzzleNode::shuffle(const std::array<int, BOARD_CELL_COUNT>& newCells) {
    // The model passes a permutation; anything else would lose sprites, so the grid stays as it is
    // and the move still ends.
    moving_ = true;
    std::array<bool, BOARD_CELL_COUNT> taken{};
    for (const int cell : newCells) {
        if (cell < 0 || cell >= BOARD_CELL_COUNT || taken[cell]) {
            engine::Log::error(kTag, "shuffle order is not a permutation of the cells; ignored");
            return;
        }
        taken[cell] = true;
    }
    // Reads from a copy, because writing into grid_ in place would overwrite pieces not yet moved.
    const std::array<PieceImage*, BOARD_CELL_COUNT> before = grid_;
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        const int destination = newCells[cell];
        PieceImage* piece = before[cell];
        grid_[destination] = piece;
        if (piece == nullptr) {
            continue;
        }
        const int row = destination / BOARD_SIZE;
        piece->setPosIndex(row, destination % BOARD_SIZE);
        piece->setLocalZOrder(cellZOrder(row));
        piece->runAction(engine::moveTo(SHUFFLE_SECONDS, markers_[destination]->getPosition()));
    }
}

// Looks only at actions on the pieces held in grid_, so sprites being merged away do not count. An
// empty grid is still.
bool UIBlockPuzzleNode::gridIsStill() const {
    return std::none_of(grid_.begin(), grid_.end(), [](const PieceImage* piece) {
        return piece != nullptr && piece->getNumberOfRunningActions() > 0;
    });
}

void UIBlockPuzzleNode::startRestAnimation() {
    std::array<PieceImage*, BOARD_CELL_COUNT> occupied{};
    size_t count = 0;
    for (PieceImage* piece : grid_) {
        if (piece != nullptr) {
            occupied[count++] = piece;
        }
    }
    if (count == 0) {
        // Nothing to animate on an empty board: wait again.
        restTimer_ = 0;
        return;
    }
    // Occupied cells were packed to the front, and the unsigned cast keeps the index below count
    // whatever the sign of the random number.
    PieceImage* piece = occupied[static_cast<size_t>(GameRandom::next()) % count];
    piece->setIsPlayAnimation(true, false);
    // A negative timer lets the animation finish before the wait begins: 10 images give -1.5 s, so
    // the next one is due after 4.5 s instead of 3.
    restTimer_ = -static_cast<float>(std::max(0, piece->getPieceData()->getImageCount())) * PieceImage::FRAME_SECONDS;
}

// Checks the end of a move before the end of a put, so a put made inside movePieceDoneCallback is
// seen by the second check. While its pop runs, its callback waits for a later update; a put that
// showed nothing can be reported in this one.
void UIBlockPuzzleNode::update(float dt) {
    if (restEnabled_) {
        restTimer_ += dt;
        if (restTimer_ >= REST_DELAY_SECONDS && !isMovingPiece()) {
            startRestAnimation();
        }
    }
    // Flags are cleared before each callback: the board asks isMovingPiece() and may put a piece
    // from inside it.
    if (moving_ && gridIsStill()) {
        moving_ = false;
        slideSoundPlayed_ = false;
        restEnabled_ = true;
        ++moveDoneCount_;
        if (manager_ != nullptr) {
            manager_->movePieceDoneCallback();
        }
    }
    if (!moving_ && putting_ && gridIsStill()) {
        putting_ = false;
        restEnabled_ = true;
        ++putDoneCount_;
        if (manager_ != nullptr) {
            manager_->putPieceDoneCallback();
        }
    }
}

void UIBlockPuzzleNode::refreshPiece(int catalogueLevel, int foodIndex) {
    for (PieceImage* piece : grid_) {
        if (piece != nullptr && piece->getPieceLevel() == catalogueLevel) {
            piece->setPieceData(catalogues_.pieces->getPieceData(foodIndex));
        }
    }
}

void UIBlockPuzzleNode::scalePiece(float scale) {
    for (PieceImage* piece : grid_) {
        if (piece != nullptr) {
            piece->setScale(scale);
        }
    }
}

void UIBlockPuzzleNode::hideNumber(float seconds) {
    for (PieceImage* piece : grid_) {
        if (piece != nullptr) {
            piece->hideNumber(seconds);
        }
    }
}

void UIBlockPuzzleNode::hideBaseImg(float seconds) {
    base_->runAction(engine::fadeOut(seconds));
}

// Enabling leaves the timer as it is, so a negative value set by startRestAnimation still counts.
void UIBlockPuzzleNode::setEnabledRestAnimation(bool enabled) {
    restEnabled_ = enabled;
    if (!enabled) {
        restTimer_ = 0;
    }
}

// The loop on all pieces and the idle animation of a single one exclude each other: starting the
// loop switches the idle wait off, stopping it switches the wait on.
void UIBlockPuzzleNode::setIsPlayPieceAnimation(bool play) {
    setEnabledRestAnimation(!play);
    for (PieceImage* piece : grid_) {
        if (piece != nullptr) {
            piece->setIsPlayAnimation(play, true);
        }
    }
}

// --- Toppings

void UIBlockPuzzleNode::placeTopping(ToppingImage* topping, int row, int column) {
    topping->setPosIndexUnchecked(row, column);
    topping->setPosition(markers_[cellOf(row, column)]->getPosition());
    topping->setLocalZOrder(cellZOrder(row) + topping->getPlaceOrder());
}

void UIBlockPuzzleNode::addTopping(int index) {
    const ToppingData* data = catalogues_.toppings != nullptr ? catalogues_.toppings->getToppingData(index) : nullptr;
    ToppingImage* topping = ToppingImage::create(data, kToppingStartRow, kToppingColumn);
    if (topping == nullptr) {
        engine::Log::error(kTag, "no topping %d to add", index);
        return;
    }
    topping->setPosition(markers_[cellOf(kToppingStartRow, kToppingColumn)]->getPosition());
    addChild(topping, cellZOrder(kToppingStartRow) + topping->getPlaceOrder());
    toppings_.push_back(topping);
    // The new topping is already in the list, which is fine because the test skips the topping
    // itself. On a clash it starts at (1, 2) instead of (2, 2).
    if (isOverlapSameTopping(topping)) {
        placeTopping(topping, kToppingFallbackRow, kToppingColumn);
    }
}

void UIBlockPuzzleNode::removeLastTopping() {
    if (toppings_.empty()) {
        return;
    }
    toppings_.back()->removeFromParent();
    toppings_.pop_back();
}

void UIBlockPuzzleNode::removeAllToppings() {
    for (ToppingImage* topping : toppings_) {
        topping->removeFromParent();
    }
    toppings_.clear();
}

// The anchor keeps the row in x and the column in y. On a bad index both outputs stay untouched.
bool UIBlockPuzzleNode::getToppingCell(int placed, int& row, int& column) const {
    if (placed < 0 || placed >= static_cast<int>(toppings_.size())) {
        return false;
    }
    const engine::Vec2 anchor = toppings_[placed]->getPosIndex();
    row = static_cast<int>(anchor.x);
    column = static_cast<int>(anchor.y);
    return true;
}

// Ignores a cell the footprint does not fit. Overlap is tested in moveLastTopping, not here.
void UIBlockPuzzleNode::placeLastTopping(int row, int column) {
    if (toppings_.empty() || !isCell(row, column) || !toppings_.back()->isValidPos(row, column)) {
        return;
    }
    placeTopping(toppings_.back(), row, column);
}

// Walks the footprint up and right from the anchor: size (2, 2) at (2, 2) covers rows 2 and 1,
// columns 2 and 3. Toppings of different kinds may share cells, so only equal indices clash.
bool UIBlockPuzzleNode::isOverlapSameTopping(const ToppingImage* topping) const {
    if (topping == nullptr) {
        return false;
    }
    const engine::Vec2 anchor = topping->getPosIndex();
    const engine::Size size = topping->getSize();
    const int row0 = static_cast<int>(anchor.x);
    const int column0 = static_cast<int>(anchor.y);
    for (int row = row0; row > row0 - static_cast<int>(size.height); --row) {
        for (int column = column0; column < column0 + static_cast<int>(size.width); ++column) {
            for (const ToppingImage* other : toppings_) {
                if (other != topping && other->getToppingIndex() == topping->getToppingIndex() &&
                    other->isInPos(row, column)) {
                    return true;
                }
            }
        }
    }
    return false;
}

void UIBlockPuzzleNode::moveLastTopping(const engine::Vec2& worldPoint) {
    if (toppings_.empty()) {
        return;
    }
    if (cellSize_.width <= 0 || cellSize_.height <= 0) {
        // Without the marker art there is no cell to map a touch to.
        return;
    }
    const engine::Vec2 point = convertToNodeSpace(worldPoint);
    const engine::Vec2 corner = markers_[cellOf(BOARD_SIZE - 1, 0)]->getPosition();
    const int left = static_cast<int>(corner.x - cellSize_.width / 2);
    const int bottom = static_cast<int>(corner.y - cellSize_.height / 2);
    if (point.x < static_cast<float>(left) || point.x > static_cast<float>(left) + BOARD_SIZE * cellSize_.width ||
        point.y < static_cast<float>(bottom) || point.y > static_cast<float>(bottom) + BOARD_SIZE * cellSize_.height) {
        return;
    }
    // Rows count from the top, so the height above the bottom edge is subtracted: with 128-unit
    // markers the bottom is -256, and y = 100 gives 4 - 356 / 128 = 1.22, row 1. A point exactly
    // on the bottom or right edge yields 4, which isCell turns away.
    const int row = static_cast<int>(BOARD_SIZE - (point.y - static_cast<float>(bottom)) / cellSize_.height);
    const int column = static_cast<int>((point.x - static_cast<float>(left)) / cellSize_.width);
    if (!isCell(row, column)) {
        return;
    }
    ToppingImage* active = toppings_.back();
    const engine::Vec2 before = active->getPosIndex();
    if (!active->isValidPos(row, column) ||
        (static_cast<int>(before.x) == row && static_cast<int>(before.y) == column)) {
        return;
    }
    // isOverlapSameTopping reads the topping's own index, so the new cell is entered on trial and
    // taken back on a clash. The sprite has not moved yet.
    active->setPosIndexUnchecked(row, column);
    if (isOverlapSameTopping(active)) {
        active->setPosIndexUnchecked(static_cast<int>(before.x), static_cast<int>(before.y));
        return;
    }
    placeTopping(active, row, column);
    refreshToppingUI();
}

void UIBlockPuzzleNode::setEnabledMovingToppingUI(bool enabled) {
    toppingMoving_ = enabled;
    refreshToppingUI();
}

// Repaints from scratch: everything gets the base colour, then the active topping and what it
// covers turn white. Outside placing, the base colour is itself white, so the same pass undoes the
// dimming.
void UIBlockPuzzleNode::refreshToppingUI() {
    const engine::Color3B dimmed = toppingMoving_ ? engine::Color3B::GRAY : engine::Color3B::WHITE;
    for (PieceImage* piece : grid_) {
        if (piece != nullptr) {
            piece->setColor(dimmed);
        }
    }
    for (engine::Sprite* marker : markers_) {
        marker->setVisible(false);
    }
    if (toppings_.empty()) {
        return;
    }
    for (ToppingImage* topping : toppings_) {
        topping->setColor(dimmed);
    }
    ToppingImage* active = toppings_.back();
    active->setColor(engine::Color3B::WHITE);
    if (!toppingMoving_) {
        return;
    }
    for (int row = 0; row < BOARD_SIZE; ++row) {
        for (int column = 0; column < BOARD_SIZE; ++column) {
            if (!active->isInPos(row, column)) {
                continue;
            }
            markers_[cellOf(row, column)]->setVisible(true);
            if (PieceImage* piece = grid_[cellOf(row, column)]) {
                piece->setColor(engine::Color3B::WHITE);
            }
            // One shared cell is enough to light another topping as a whole.
            for (ToppingImage* other : toppings_) {
                if (other->isInPos(row, column)) {
                    other->setColor(engine::Color3B::WHITE);
                }
            }
        }
    }
}
