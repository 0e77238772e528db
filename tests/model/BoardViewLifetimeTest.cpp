/*
 * Plays games on a board whose view is a scene node and ends them from either side: the scene is
 * replaced under the manager, or the manager is destroyed under the scene. The fixture's factory
 * builds a NodeBoardView per request, notes the parent it was given and shares one counter of
 * living views. Nodes can outlive the call that drops them, so the tests step the rig before they
 * read that counter.
 */
#include "model/GameManager.h"
#include "sim/SettlingView.h"
#include "support/SceneRig.h"

#include "ModelSandbox.h"
#include "ToppingListView.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GameConstant;

namespace {

// A board view node owned by the scene graph, as the game's own is: its animations settle on the next
// update, and it lets the board go when it is cleaned up.
class NodeBoardView : public engine::Node, public SettlingView, public ToppingListView {
public:
    // Leaves the caller no reference of its own: without a parent to retain it, the view is
    // released when the autorelease pool is next drained.
    static NodeBoardView* create(BlockPuzzleManager& board, int* alive) {
        auto* view = new NodeBoardView(board, alive);
        view->init();
        view->autorelease();
        return view;
    }
    ~NodeBoardView() override { --*alive_; }

    BoardViewPlacement placement() const override { return {getParent(), getPosition(), getLocalZOrder()}; }
    // The node part goes last, since leaving the parent can drop the last reference and destroy
    // this object.
    void removeFromParent() override {
        SettlingView::removeFromParent();
        engine::Node::removeFromParent();
    }
    void cleanup() override {
        releaseFromBoard();
        engine::Node::cleanup();
    }

private:
    NodeBoardView(BlockPuzzleManager& board, int* alive) : SettlingView(board), alive_(alive) { ++*alive_; }

    int* alive_;
};

class BoardViewLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.runScene();
        manager = std::make_unique<GameManager>();
        manager->init();
        // Every food already seen: no new-food banner, whose pictures this test does not load.
        manager->setHighestNumLevel(RECIPE_LEVEL_COUNT);
        manager->setBoardViewFactory([this](BlockPuzzleManager& board, const BoardViewPlacement& placement) {
            parents.push_back(placement.parent);
            auto* view = NodeBoardView::create(board, &alive);
            view->setPosition(placement.position);
            if (placement.parent) {
                placement.parent->addChild(view, placement.zOrder);
            }
            return view;
        });
    }

    // By the return the opening pieces have settled and moves are accepted. The cast holds because
    // the factory builds only this type.
    NodeBoardView* startGame() {
        manager->setupBlockPuzzle(rig.scene(), {320, 400}, 5, nullptr);
        manager->startBlockPuzzle();
        rig.step(2);
        manager->update(kFrame);
        manager->update(kFrame);
        return static_cast<NodeBoardView*>(manager->getBlockPuzzleManager()->getView());
    }

    void replaceScene() {
        rig.director().replaceScene(engine::Scene::create());
        rig.step(2);
    }

    static constexpr float kFrame = 1.0f / 60;
    SceneRig rig;
    ModelSandbox sandbox;
    // Declared after the rig, so it is destroyed first; held by pointer so that a test can end it
    // earlier.
    std::unique_ptr<GameManager> manager;
    int alive = 0;
    std::vector<engine::Node*> parents;
};

} // namespace

TEST_F(BoardViewLifetimeTest, ReplacingTheSceneMidGameLeavesNoViewBehindAndTheNextGameBuildsOne) {
    NodeBoardView* first = startGame();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(manager->canMovePuzzle());
    manager->getBlockToppingManager()->addTopping(2);
    EXPECT_EQ(first->toppings, std::vector<int>{2});

    // A language rebuild or the way back to the title, without taking the game down first.
    replaceScene();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(manager->getBlockPuzzleManager()->getView(), nullptr);
    // No view is left to receive these calls, and topping 1 must not turn up in the second game's
    // list.
    manager->update(kFrame);
    manager->moveBlockPuzzle(LEFT);
    manager->getBlockToppingManager()->addTopping(1);
    manager->getBlockToppingManager()->setEnabledMovingTopping(true);

    NodeBoardView* second = startGame();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(second->getParent(), rig.scene());
    EXPECT_TRUE(manager->canMovePuzzle()) << "the new view reports its animations to the board";
    manager->getBlockToppingManager()->addTopping(4);
    EXPECT_EQ(second->toppings, std::vector<int>{4});
}

TEST_F(BoardViewLifetimeTest, ARebuildAfterTheSceneWentNeverReachesTheOldScene) {
    startGame();
    replaceScene();
    // Forgets the first game's parent, so the list holds the rebuild alone: one view, asked for
    // without a parent.
    parents.clear();
    manager->resetBlockPuzzle();
    EXPECT_EQ(parents, std::vector<engine::Node*>{nullptr});
    rig.step(2);
    EXPECT_EQ(manager->getBlockPuzzleManager()->getView(), nullptr) << "the unparented view was released";
}

TEST_F(BoardViewLifetimeTest, ABoardThatGoesFirstTakesItsViewOffTheScene) {
    startGame();
    manager.reset();
    // The node leaves the scene at once, but its memory may wait for the pool, so the living count
    // is read after the steps.
    EXPECT_EQ(rig.scene()->getChildrenCount(), 0u);
    rig.step(2);
    EXPECT_EQ(alive, 0);
}
