#pragma once

#include "board/FrameNames.h"
#include "board/PieceImage.h"
#include "board/UIBlockPuzzleNode.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "model/ModelSandbox.h"
#include "services/AudioManager.h"
#include "support/SceneRig.h"

#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A running scene with the real game manager whose board is shown by the board view, every picture
// the view asks for registered as a plain frame, and sounds recorded by the headless audio engine.
class BoardViewRig {
public:
    static constexpr int BOARD_Z_ORDER = 2018;
    static inline const engine::Vec2 BOARD_POSITION{320, 480};

    BoardViewRig() {
        engine::FileUtils::getInstance().setResourceRoots({rig.tempDir(), KOBARU_SOURCE_DIR "/assets"});
        rig.writePng(PieceImage::WHITE_IMAGE, 160, 160);
        rig.runScene();
        manager.init();
        manager.setBoardViewFactory(UIBlockPuzzleNode::factory(manager));
        registerFrames();
    }
    ~BoardViewRig() {
        // The board goes with the manager, so its view leaves the scene first.
        removeBoard();
        AudioManager::destroyInstance();
    }
    BoardViewRig(const BoardViewRig&) = delete;
    BoardViewRig& operator=(const BoardViewRig&) = delete;

    static void addFrame(const std::string& name, int width, int height) {
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(engine::Texture2D::create(name, width, height), name), name);
    }

    void registerFrames() const {
        addFrame("game_area.png", 540, 540);
        addFrame("topping_area.png", 128, 128);
        addFrame("star.png", 40, 40);
        addFrame("star_white.png", 40, 40);
        for (int food = 0; food < GameConstant::PIECE_DATA_COUNT; ++food) {
            const PieceData* data = manager.getPieceManager()->getPieceData(food);
            for (int frame = 0; frame <= data->getImageCount(); ++frame) {
                addFrame(FrameNames::format("food_%02d_%02d.png", food, frame), 120, 120);
            }
        }
        for (int level = 0; level <= 16; ++level) {
            addFrame(FrameNames::format("num_%02d.png", level), 48, 36);
        }
        for (int level = 0; level <= 10; ++level) {
            addFrame(FrameNames::format("food_x_%02d.png", level), 120, 120);
            addFrame(FrameNames::format("food_y_%02d.png", level), 120, 120);
        }
        for (int topping = 0; topping < GameConstant::TOPPING_COUNT; ++topping) {
            addFrame(FrameNames::format("topping_%02d.png", topping), 120, 120);
        }
        addFrame("topping_05_00.png", 120, 120);
        addFrame("topping_05_01.png", 120, 120);
    }

    BlockPuzzleManager& board() const { return *manager.getBlockPuzzleManager(); }

    // A new game on the scene; with no levels given, without pieces.
    UIBlockPuzzleNode* setUp() {
        statuses.clear();
        BlockPuzzleView* view =
            manager.setupBlockPuzzle(rig.scene(), BOARD_POSITION, BOARD_Z_ORDER,
                                     [this](GameConstant::GameStatus status) { statuses.push_back(status); });
        node = dynamic_cast<UIBlockPuzzleNode*>(view);
        return node;
    }

    // The game's board and its view gone, and a frame run so the view has left the scene.
    void removeBoard() {
        manager.removeBlockPuzzle();
        rig.step();
    }

    // The board and the view hold these levels (row-major, 0 empty), popped in and settled.
    UIBlockPuzzleNode* arrange(const BlockPuzzleManager::LevelGrid& levels) {
        setUp();
        board().placeLevels(levels);
        for (int cell = 0; cell < GameConstant::BOARD_CELL_COUNT; ++cell) {
            if (levels[cell] > 0) {
                node->putPiece(cell / GameConstant::BOARD_SIZE, cell % GameConstant::BOARD_SIZE, levels[cell], false);
            }
        }
        settle();
        newSounds();
        return node;
    }

    // Frames until the view is idle (at most ten seconds).
    void settle(double frameSeconds = 1.0 / 60) {
        for (int frame = 0; frame < static_cast<int>(10 / frameSeconds) && node->isMovingPiece(); ++frame) {
            tick(frameSeconds);
        }
    }

    // One frame as the game scene runs it: the engine's tick, then the game manager's update.
    void tick(double seconds) {
        rig.director().step(seconds);
        manager.update(static_cast<float>(seconds));
    }

    // The view's grid as levels, 0 for an empty cell.
    BlockPuzzleManager::LevelGrid shownLevels() const {
        BlockPuzzleManager::LevelGrid levels{};
        for (int cell = 0; cell < GameConstant::BOARD_CELL_COUNT; ++cell) {
            const PieceImage* piece = node->pieceAt(cell / GameConstant::BOARD_SIZE, cell % GameConstant::BOARD_SIZE);
            levels[cell] = piece != nullptr ? piece->getLevel() : 0;
        }
        return levels;
    }

    static engine::HeadlessAudioEngine& audio() {
        return dynamic_cast<engine::HeadlessAudioEngine&>(engine::AudioEngine::current());
    }
    // Files played since the last call.
    std::vector<std::string> newSounds() {
        const std::vector<std::string>& played = audio().playedFiles();
        std::vector<std::string> fresh(played.begin() + static_cast<long>(std::min(soundMark, played.size())),
                                       played.end());
        soundMark = played.size();
        return fresh;
    }
    static long countOf(const std::vector<std::string>& files, const char* file) {
        return std::count(files.begin(), files.end(), std::string(file));
    }

    SceneRig rig;
    ModelSandbox sandbox;
    GameManager manager;
    UIBlockPuzzleNode* node = nullptr;
    std::vector<GameConstant::GameStatus> statuses;
    size_t soundMark = 0;
};
