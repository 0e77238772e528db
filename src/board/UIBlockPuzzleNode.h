#pragma once

#include "model/BlockPuzzleManager.h"
#include "model/BlockPuzzleView.h"
#include "model/BlockToppingView.h"

#include "engine/core/Node.h"

#include <array>
#include <vector>

class GameManager;
class PieceImage;
class PieceManager;
class ToppingImage;
class ToppingManager;

namespace engine {
class Sprite;
}

// The board on screen. The model moves its grid at once and tells this node what to animate; the node
// slides, merges, pops and shuffles piece sprites with fixed timings, plays the slide and merge sounds,
// and from its update reports back once every piece has come to rest. After the game it also carries
// the toppings placed on the finished box.
//
// The node's origin is the board's centre; cell (row, column) is centred at
// (column * 128 - 192, 192 - row * 128), row 0 on top. Lower rows draw over upper ones.
//
// The node is owned by the scene graph. It is not scheduled: the board's update drives it. When it is
// cleaned up it tells the board, which stops calling it.
class UIBlockPuzzleNode : public engine::Node, public BlockPuzzleView, public BlockToppingView {
public:
    static constexpr float CELL_PITCH = 128;
    static constexpr float SLIDE_SECONDS = 0.15f;
    static constexpr float ADJACENT_PARTNER_SECONDS = 0.3f;
    static constexpr float SHUFFLE_SECONDS = 0.3f;
    static constexpr float REST_DELAY_SECONDS = 3.0f;
    static constexpr int BASE_Z_ORDER = 0;
    static constexpr int MARKER_Z_ORDER = 5;
    static constexpr const char* SLIDE_SOUND = "sounds/NSE-S391-206.mp3";
    static constexpr const char* MERGE_SOUND = "sounds/S391-022.mp3";

    struct Catalogues {
        const PieceManager* pieces = nullptr;
        const ToppingManager* toppings = nullptr;
    };

    // What start-up installs: the catalogues of the hub's game manager at set-up.
    static BlockPuzzleManager::ViewFactory factory();
    // The catalogues of the given game manager, read when the board is set up (tests, tools).
    static BlockPuzzleManager::ViewFactory factory(const GameManager& gameManager);

    // Null when the piece catalogue is missing.
    static UIBlockPuzzleNode* create(BlockPuzzleManager& manager, const Catalogues& catalogues);
    using engine::Node::init;
    bool init(BlockPuzzleManager& manager, const Catalogues& catalogues);
    ~UIBlockPuzzleNode() override;

    // --- BlockPuzzleView
    void putPiece(int row, int column, int level, bool fromMerge) override;
    void movePiece(int fromRow, int fromColumn, int toRow, int toColumn) override;
    void combinePiece(int row1, int column1, int row2, int column2, int toRow, int toColumn,
                      GameConstant::MoveDirection direction) override;
    void shuffle(const std::array<int, GameConstant::BOARD_CELL_COUNT>& newCells) override;
    bool isMovingPiece() const override { return moving_ || putting_; }
    void update(float dt) override;
    BoardViewPlacement placement() const override;
    void removeFromParent() override;

    // --- Game scene
    // Every piece whose food has the catalogue level shows the food instead.
    void refreshPiece(int catalogueLevel, int foodIndex);
    void scalePiece(float scale);
    void hideNumber(float seconds);
    void hideBaseImg(float seconds);
    // Popups pause the idle animation; disabling restarts its wait.
    void setEnabledRestAnimation(bool enabled);
    void setIsPlayPieceAnimation(bool play);

    // --- BlockToppingView
    void addTopping(int index) override;
    void removeLastTopping() override;
    void removeAllToppings() override;
    bool getToppingCell(int placed, int& row, int& column) const override;
    void placeLastTopping(int row, int column) override;
    void moveLastTopping(const engine::Vec2& worldPoint) override;
    void setEnabledMovingToppingUI(bool enabled) override;
    bool isOverlapSameTopping(const ToppingImage* topping) const;
    // Grays everything but the active topping and what lies under it while toppings are being
    // placed, and marks the cells the active topping covers.
    void refreshToppingUI();

    // Tells the board the node is going.
    void cleanup() override;

    // --- For tests and tools
    PieceImage* pieceAt(int row, int column) const;
    engine::Sprite* cellMarker(int row, int column) const;
    engine::Sprite* baseImage() const { return base_; }
    const std::vector<ToppingImage*>& toppings() const { return toppings_; }
    float getRestTimer() const { return restTimer_; }
    bool isRestAnimationEnabled() const { return restEnabled_; }
    // Done callbacks this node has made.
    long getMoveDoneCount() const { return moveDoneCount_; }
    long getPutDoneCount() const { return putDoneCount_; }
    static engine::Vec2 cellCentre(int row, int column);
    static int cellZOrder(int row);

private:
    void playSlideSoundOnce();
    bool gridIsStill() const;
    void startRestAnimation();
    void detachFromBoard();
    void placeTopping(ToppingImage* topping, int row, int column);

    BlockPuzzleManager* manager_ = nullptr;
    Catalogues catalogues_;
    engine::Sprite* base_ = nullptr;
    std::array<engine::Sprite*, GameConstant::BOARD_CELL_COUNT> markers_{};
    // Non-owning: every sprite here is a child of this node.
    std::array<PieceImage*, GameConstant::BOARD_CELL_COUNT> grid_{};
    std::vector<ToppingImage*> toppings_;
    bool restEnabled_ = true;
    bool toppingMoving_ = false;
    float restTimer_ = 0;
    bool slideSoundPlayed_ = false;
    bool moving_ = false;
    bool putting_ = false;
    engine::Size cellSize_;
    long moveDoneCount_ = 0;
    long putDoneCount_ = 0;
};
