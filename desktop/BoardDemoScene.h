#pragma once

#include "model/BlockPuzzleManager.h"
#include "model/GameConstant.h"

#include "engine/core/Scene.h"

#include <memory>

class GameManager;
class SimPlayer;
class UIBlockPuzzleNode;

// The board on its own until the game scene exists: the lunch box on the game backdrop with the board
// in it, as the game lays them out. Arrow keys and mouse swipes move, R starts a new board; a game
// that is over gets one continue by shuffle. With autoplay the simulator's greedy player swipes.
class BoardDemoScene : public engine::Scene {
public:
    // A swipe moves once the finger has travelled this far along one axis.
    static constexpr float SWIPE_DISTANCE = 100;
    static constexpr float BOX_BOTTOM = 100;
    static constexpr float BOARD_ABOVE_BOX = 355;
    static constexpr int BOARD_Z_ORDER = 2018;
    static constexpr float AUTOPLAY_PAUSE = 0.35f;
    static constexpr float RESTART_PAUSE = 2.0f;

    // The manager shows its board with the board view (start-up installs it in the hub's manager).
    static BoardDemoScene* create(GameManager& manager, bool autoplay);
    using engine::Scene::init;
    bool init(GameManager& manager, bool autoplay);
    ~BoardDemoScene() override;

    void update(float dt) override;

    // A new game: the two opening pieces.
    void restart();
    // A fixed board for screenshots, popping in: levels in row-major order, 0 for empty.
    void arrange(const BlockPuzzleManager::LevelGrid& levels);
    void swipe(GameConstant::MoveDirection direction);

    UIBlockPuzzleNode* boardView() const;
    engine::Vec2 boardPosition() const;

private:
    void addBox();
    void addInput();
    void setUpBoard();

    GameManager* manager_ = nullptr;
    std::unique_ptr<SimPlayer> player_;
    bool continued_ = false;
    float idle_ = 0;
    bool swiped_ = false;
};
