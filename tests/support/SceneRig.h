#pragma once

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <functional>
#include <string>
#include <vector>

// A fresh engine for one scene test: a director with a manual clock and a view of the chosen frame
// size (640 x 1024 design, the policy picked as the app does), a temporary directory that is both a
// resource root and the writable path, the repository's assets as the next root with "artworks"
// searched too. All process-wide state is reset when the rig is made and when it goes, and the game's
// random source is seeded with SEED, never the clock.
//
//   SceneRig rig;
//   rig.runScene(TitleScene::create());
//   rig.tap({320, 500});
//   rig.advance(0.7);
//   EXPECT_TRUE(rig.findByPath("title")->isVisibleInTree());
class SceneRig {
public:
    struct Options {
        engine::Size frameSize{640, 1024};
        std::string assetRoot = KOBARU_SOURCE_DIR "/assets";
    };

    static constexpr long SEED = 20261223;

    SceneRig();
    explicit SceneRig(const Options& options);
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    engine::Director& director() const { return engine::Director::getInstance(); }
    // The scratch directory: first resource root and the writable path. Ends with '/'.
    const std::string& tempDir() const { return tempDir_; }
    // Writes a file under tempDir (directories made as needed).
    void writeFile(const std::string& relative, const std::string& contents) const;
    // A PNG header of the given size: enough for the headless texture loader.
    void writePng(const std::string& relative, int width, int height) const;

    // Runs the scene (a new empty one when null) as the first scene and returns it.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    engine::Scene* scene() const { return director().getRunningScene(); }

    void step(int frames = 1) const;
    void advance(double seconds) const;

    // Input in design units. tap = down, a frame, up, a frame; drag moves in `moves` steps, a frame each.
    void touchDown(engine::Vec2 point, int id = 0) const;
    void touchMove(engine::Vec2 point, int id = 0) const;
    void touchUp(engine::Vec2 point, int id = 0) const;
    void tap(engine::Vec2 point) const;
    void drag(engine::Vec2 from, engine::Vec2 to, int moves = 10) const;
    void pressKey(engine::KeyCode code) const;

    // Depth first from the running scene (or root).
    engine::Node* findByTag(int tag, engine::Node* root = nullptr) const;
    engine::Node* findByName(const std::string& name, engine::Node* root = nullptr) const;
    engine::Node* findIf(const std::function<bool(const engine::Node&)>& match, engine::Node* root = nullptr) const;
    // Steps separated by '/', each a child's name or "#tag": "page/#12/label".
    engine::Node* findByPath(const std::string& path, engine::Node* root = nullptr) const;
    // One line per node, indented by depth, with describe() of each.
    std::string dumpTree(const engine::Node* root = nullptr) const;

    // Whether the last frame's draw list has a command of the node.
    bool isDrawn(const engine::Node* node) const;
    // Sprite frame names in the last draw list, in draw order.
    std::vector<std::string> drawnFrameNames() const;
    // Frames and files that were asked for and not found.
    std::vector<std::string> missingAssets() const;

private:
    TempDirectory directory_;
    FreshProcessState freshState_;
    std::string tempDir_;
};

#define EXPECT_NO_MISSING_ASSETS(rig)                                                                                  \
    do {                                                                                                               \
        const auto missing = (rig).missingAssets();                                                                    \
        EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);                              \
    } while (0)
