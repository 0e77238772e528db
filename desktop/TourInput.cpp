/*
 * Sends touches with id 0 into the running game and steps the director by hand, so time passes
 * here only as frames are stepped. Swiping joins both: swipeOnce waits for the pieces, finds a
 * direction the board accepts, drags along it and waits again, and playUntilOver repeats that
 * until no direction is left. The board is looked up through Game on each use and no state is kept
 * between calls.
 */
#include "desktop/TourInput.h"

#include "app/Game.h"
#include "model/BlockPuzzleManager.h"
#include "model/GameManager.h"
#include "scenes/GameScene.h"

#include "engine/core/EventDispatcher.h"

#include <utility>

namespace TourInput {

namespace {

constexpr int kStrokeMoves = 10;
constexpr float kStroke = 150;
// Longer than any slide and merge takes, so a stuck board cannot hang the tour.
constexpr int kSettleFrames = 600;
// No game of 16 cells takes this many swipes; the tour stops instead of looping.
constexpr int kMaxSwipes = 5000;

BlockPuzzleManager* board() {
    GameManager* manager = Game::getInstance()->getGameManager();
    return manager != nullptr ? manager->getBlockPuzzleManager() : nullptr;
}

// Gives up quietly after 600 frames, and steps one more frame even when nothing was moving. The
// board is fetched anew each time, as it may be gone after a step.
void settle() {
    for (int frame = 0; frame < kSettleFrames && board() != nullptr && board()->isMovingPiece(); ++frame) {
        director().step();
    }
    director().step();
}

} // namespace

void tapAt(engine::Vec2 point) {
    director().getEventDispatcher().touchDown(0, point);
    director().step();
    director().getEventDispatcher().touchUp(0, point);
    director().step();
}

void tapNode(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

void drag(engine::Vec2 from, engine::Vec2 to) {
    director().getEventDispatcher().touchDown(0, from);
    director().step();
    for (int move = 1; move <= kStrokeMoves; ++move) {
        // The cast keeps the division from giving 0 until the last move. A stroke of 150 goes in
        // moves of 15, and the tenth lands on the end point, so the touch up adds no jump.
        director().getEventDispatcher().touchMove(0, from + (to - from) * (static_cast<float>(move) / kStrokeMoves));
        director().step();
    }
    director().getEventDispatcher().touchUp(0, to);
    director().step();
}

// The root's own name is not compared. A null root gives null, so the result of a failed reach can
// be passed straight in.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : root->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (engine::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool isShown(const engine::Node* node) {
    return node != nullptr && node->isRunning() && node->isVisibleInTree();
}

bool swipeOnce(const GameScene& game) {
    const std::pair<GameConstant::MoveDirection, engine::Vec2> strokes[] = {{GameConstant::LEFT, {-kStroke, 0}},
                                                                            {GameConstant::DOWN, {0, -kStroke}},
                                                                            {GameConstant::RIGHT, {kStroke, 0}},
                                                                            {GameConstant::UP, {0, kStroke}}};
    settle();
    for (const auto& [direction, stroke] : strokes) {
        if (board() != nullptr && board()->move(direction, true)) {
            const engine::Vec2 centre = game.getBoardPosition();
            drag(centre, centre + stroke);
            settle();
            return true;
        }
    }
    return false;
}

// Counts swipes for which the board accepted a direction. Reaching the limit of 5000 ends the loop
// just as a finished board does.
int playUntilOver(const GameScene& game) {
    int swipes = 0;
    while (swipes < kMaxSwipes && swipeOnce(game)) {
        ++swipes;
    }
    settle();
    return swipes;
}

} // namespace TourInput
