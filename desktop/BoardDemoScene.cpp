/*
 * Runs a playable board on its own. init adds the box pictures and the input listeners once, and
 * every new board then goes through setUpBoard, which clears the per-game state before the manager
 * builds it. Touches, arrow keys and the automatic player all end in the manager's
 * moveBlockPuzzle, after a check that the board can move. update advances the manager first, then
 * uses idle_, the seconds without a moving piece, to pace automatic moves, the continue and the
 * restart.
 */
#include "desktop/BoardDemoScene.h"

#include "app/Game.h"
#include "board/ArrowKeys.h"
#include "board/UIBlockPuzzleNode.h"
#include "model/GameManager.h"
#include "sim/SimPlayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"

#include <cmath>
#include <cstdio>
#include <ctime>

using namespace GameConstant;

namespace {

// The pattern must take exactly one int: "box_base_%02d.png" with 3 gives "box_base_03.png".
// Results beyond 95 characters are cut off.
std::string numbered(const char* pattern, int index) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

} // namespace

BoardDemoScene* BoardDemoScene::create(GameManager& manager, bool autoplay) {
    return engine::createAutoreleased<BoardDemoScene>(manager, autoplay);
}

bool BoardDemoScene::init(GameManager& manager, bool autoplay) {
    if (!engine::Scene::init()) {
        return false;
    }
    // Has to be set before addBox and restart, which both read it.
    manager_ = &manager;
    if (autoplay) {
        // Seeded from the clock in whole seconds, so launches at different times play different
        // games. Without autoplay player_ stays null, which is what update tests.
        player_ = std::make_unique<SimPlayer>(static_cast<uint32_t>(std::time(nullptr)), SimPolicy::Greedy);
    }
    addBox();
    addInput();
    restart();
    scheduleUpdate();
    return true;
}

BoardDemoScene::~BoardDemoScene() = default;

void BoardDemoScene::addBox() {
    const float centreX = Game::SCREEN_CENTER.x;
    engine::Sprite* backdrop = engine::Sprite::createWithSpriteFrameName("bg_game.png");
    backdrop->setAnchorPoint({0.5f, 0.0f});
    backdrop->setPosition(centreX, 0);
    addChild(backdrop, 0);

    const int box = manager_->getSelectedLunchBoxIndex();
    // The board is set up at BOARD_Z_ORDER, 2018, between the back side (2015) and the front side
    // (2020), so the pieces appear to lie inside the box. Keep that order when changing any of
    // these numbers. The file flag chooses between a picture file and a sprite frame by name.
    const struct {
        std::string picture;
        bool file;
        int zOrder;
    } layers[] = {{numbered("box_base_%02d.png", box), false, 2010},
                  {numbered("Game/game/box/box_side_%02d_back.png", box), true, 2015},
                  {numbered("Game/game/box/box_side_%02d.png", box), true, 2020}};
    for (const auto& layer : layers) {
        engine::Sprite* sprite = layer.file ? engine::Sprite::create(layer.picture)
                                            : engine::Sprite::createWithSpriteFrameName(layer.picture);
        sprite->setAnchorPoint({0.5f, 0.0f});
        sprite->setPosition(centreX, BOX_BOTTOM);
        addChild(sprite, layer.zOrder);
    }
}

void BoardDemoScene::addInput() {
    auto touches = std::make_unique<engine::TouchListener>();
    touches->onTouchBegan = [this](const engine::Touch&) {
        // Re-arms the one swipe a touch may make; without it only the first touch would ever move
        // the board.
        swiped_ = false;
        return manager_->canMovePuzzle();
    };
    touches->onTouchMoved = [this](const engine::Touch& touch) {
        if (swiped_) {
            return;
        }
        const engine::Vec2 travel = touch.location - touch.startLocation;
        // Travel of (-70, 90) is still too short on both axes and waits for more. At (120, -40)
        // the x axis has passed 100 and is the longer one, so the board moves RIGHT. Equal travel
        // on both axes counts as vertical.
        if (std::fabs(travel.x) < SWIPE_DISTANCE && std::fabs(travel.y) < SWIPE_DISTANCE) {
            return;
        }
        swiped_ = true;
        if (std::fabs(travel.x) > std::fabs(travel.y)) {
            swipe(travel.x > 0 ? RIGHT : LEFT);
        } else {
            swipe(travel.y > 0 ? UP : DOWN);
        }
    };
    addTouchListener(std::move(touches));

    auto keys = std::make_unique<engine::KeyboardListener>();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        if (const auto direction = swipeForArrowKey(key)) {
            swipe(*direction);
        } else if (key == engine::KeyCode::R) {
            restart();
        }
    };
    addKeyboardListener(std::move(keys));
}

engine::Vec2 BoardDemoScene::boardPosition() const {
    return {Game::SCREEN_CENTER.x, BOX_BOTTOM + BOARD_ABOVE_BOX};
}

void BoardDemoScene::setUpBoard() {
    continued_ = false;
    idle_ = 0;
    manager_->setupBlockPuzzle(this, boardPosition(), BOARD_Z_ORDER, nullptr);
}

void BoardDemoScene::restart() {
    setUpBoard();
    manager_->startBlockPuzzle();
}

void BoardDemoScene::arrange(const BlockPuzzleManager::LevelGrid& levels) {
    setUpBoard();
    // The levels go into the model first and the pieces into the view afterwards, one by one.
    // startBlockPuzzle is not called, so no opening pieces join the fixed board.
    BlockPuzzleManager* board = manager_->getBlockPuzzleManager();
    board->placeLevels(levels);
    UIBlockPuzzleNode* view = boardView();
    if (view == nullptr) {
        return;
    }
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        if (levels[cell] > 0) {
            view->putPiece(cell / BOARD_SIZE, cell % BOARD_SIZE, levels[cell], false);
        }
    }
}

UIBlockPuzzleNode* BoardDemoScene::boardView() const {
    // Null when the manager's view is of another type, so callers have to check.
    return dynamic_cast<UIBlockPuzzleNode*>(manager_->getBlockPuzzleManager()->getView());
}

void BoardDemoScene::swipe(MoveDirection direction) {
    // A swipe that comes while the board cannot move is dropped, not queued.
    if (manager_->canMovePuzzle()) {
        manager_->moveBlockPuzzle(direction);
    }
}

void BoardDemoScene::update(float dt) {
    manager_->update(dt);
    BlockPuzzleManager* board = manager_->getBlockPuzzleManager();
    if (board->isMovingPiece()) {
        idle_ = 0;
        return;
    }
    idle_ += dt;
    if (manager_->isEndGame()) {
        if (!continued_ && board->canShuffle() && idle_ >= AUTOPLAY_PAUSE) {
            // Set before the shuffle so that the next game over skips this branch; setUpBoard
            // clears it again. The continue happens without autoplay too, but the restart below
            // needs player_, so a person presses R instead.
            continued_ = true;
            manager_->shuffleBlockPuzzle();
        } else if ((continued_ || !board->canShuffle()) && player_ && idle_ >= RESTART_PAUSE) {
            restart();
        }
        return;
    }
    if (player_ && idle_ >= AUTOPLAY_PAUSE && board->canMovePuzzle()) {
        // Makes the next automatic move wait the full pause again, about 21 frames at 60 per
        // second.
        idle_ = 0;
        manager_->moveBlockPuzzle(player_->choose(*board));
    }
}
