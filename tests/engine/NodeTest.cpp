/*
 * Exercises engine nodes through their public calls: child order, transforms, cascading opacity
 * and colour, enter and exit callbacks, and reference counting. The fixture pairs a journal, which
 * the journal nodes write to, with a reset of process-wide state. The lifetime tests count
 * destructor calls or look into the autorelease pool, and use the director's step as the moment
 * the pool lets go of its objects. Callback tests first run a scene, because a node enters only
 * when it is added under a running parent.
 */
#include "engine/core/Node.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/FreshProcessState.h"

#include "support/JournalNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

class NodeTest : public ::testing::Test {
protected:
    // Declared first, so it outlives the nodes the reset releases.
    std::vector<std::string> journal;
    FreshProcessState freshState;
};

// Reads the tags in the order getChildren returns them. The tags tell apart nodes that are
// otherwise alike, so a whole order can be compared in one assertion.
std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const Node* child : parent.getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

} // namespace

TEST_F(NodeTest, ChildrenSortByZThenInsertionAndReorderCountsAsFreshInsertion) {
    engine::RefPtr<Node> parent(Node::create());
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), -1, 11);
    parent->addChild(Node::create(), 1, 12);
    parent->addChild(Node::create(), 0, 13);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{11, 13, 10, 12}));
    // Both nodes drop from z 1 to z 0, where 13 already sits. Each joins behind the nodes of equal
    // z, 10 first and then 12, so the overall order stays 11, 13, 10, 12.
    parent->getChildByTag(10)->setLocalZOrder(0);
    parent->getChildByTag(12)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{11, 13, 10, 12}));
    parent->getChildByTag(13)->setLocalZOrder(5);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{11, 10, 12, 13}));
}

TEST_F(NodeTest, TransformPlacesChildrenFromTheParentsContentCorner) {
    engine::RefPtr<Node> parent(Node::create());
    parent->setContentSize({100, 50});
    parent->setAnchorPoint({0.5f, 0.5f});
    // The position places the anchor, here (50, 25) in the parent's own space, so the content
    // corner lies at (150, 275) while the scale is 1.
    parent->setPosition(200, 300);
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(50, 25); // the parent's centre in its own space
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(200, 300));

    // Scaling works about the anchor. The child sits on that point and stays put, while the corner
    // moves out to (200 - 2 * 50, 300 - 2 * 25) = (100, 250).
    parent->setScale(2);
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(200, 300));
    EXPECT_EQ(parent->convertToWorldSpace({0, 0}), Vec2(100, 250));

    // Clockwise: the point to the right of the pivot goes below it.
    parent->setScale(1);
    parent->setRotation(90);
    // (100, 25) is 50 to the right of the pivot, so after the turn it lies 50 below (200, 300).
    // The rotation brings in rounding, hence the tolerance in place of exact equality.
    const Vec2 right = parent->convertToWorldSpace({100, 25});
    EXPECT_NEAR(right.x, 200, 1e-3);
    EXPECT_NEAR(right.y, 250, 1e-3);
    const Vec2 back = parent->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 25, 1e-3);
}

TEST_F(NodeTest, ScalingASizeZeroNodeScalesItsChildrensPositions) {
    engine::RefPtr<Node> group(Node::create());
    group->setPosition(100, 100);
    Node* child = Node::create();
    child->setPosition(10, 20);
    group->addChild(child);
    group->setScale(0.5f, 2.0f);
    // With no content size the anchor offset is zero, so the scale acts straight on the child's
    // position: 100 + 10 * 0.5 = 105 and 100 + 20 * 2 = 140.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(105, 140));
}

TEST_F(NodeTest, IgnoringTheAnchorPositionsTheCornerButScalesAboutTheAnchor) {
    engine::RefPtr<Node> node(Node::create());
    node->setContentSize({100, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setIgnoreAnchorPointForPosition(true);
    node->setPosition(10, 10);
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), Vec2(10, 10));
    node->setScale(2);
    EXPECT_EQ(node->convertToWorldSpace({50, 50}), Vec2(60, 60));
    // The corner is placed at (10, 10), which puts the anchor at (60, 60). That point is the fixed
    // one when scaling, so the corner goes to 60 - 2 * 50 = -40 on both axes.
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), Vec2(-40, -40));
}

TEST_F(NodeTest, CascadeUsesTheParentsFlagPerChannel) {
    struct Case {
        bool cascadeOpacity;
        bool cascadeColor;
        uint8_t expectedOpacity;
        engine::Color3B expectedColor;
    };
    const Case cases[] = {
        {false, false, 200, {200, 100, 50}},
        {true, false, 100, {200, 100, 50}},
        {false, true, 200, {100, 50, 0}},
        {true, true, 100, {100, 50, 0}},
    };
    for (const Case& c : cases) {
        engine::RefPtr<Node> parent(Node::create());
        // A cascading channel is multiplied by the parent's value over 255: 200 * 127 / 255 is
        // about 100, and 200 * 128 / 255 likewise. The tolerance of 1 in the checks leaves the
        // rounding open.
        parent->setOpacity(127);
        parent->setColor({128, 128, 0});
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setCascadeColorEnabled(c.cascadeColor);
        Node* child = Node::create();
        child->setOpacity(200);
        child->setColor({200, 100, 50});
        parent->addChild(child);
        EXPECT_NEAR(child->getDisplayedOpacity(), c.expectedOpacity, 1);
        const engine::Color3B color = child->getDisplayedColor();
        EXPECT_NEAR(color.r, c.expectedColor.r, 1);
        EXPECT_NEAR(color.g, c.expectedColor.g, 1);
        EXPECT_NEAR(color.b, c.expectedColor.b, 1);
    }
}

TEST_F(NodeTest, AddingToARunningParentEntersAndRemovalExits) {
    auto& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    Node* scene = director.getRunningScene();
    JournalNode* child = JournalNode::create(&journal, "child");
    child->addChild(JournalNode::create(&journal, "grandchild"));
    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    // The extra reference keeps the child valid for the checks after its parent has let go of it;
    // the release at the end balances it.
    child->retain();
    child->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"grandchild.enter", "child.enter", "grandchild.enterDone", "child.enterDone",
                                        "grandchild.exitStart", "child.exitStart", "grandchild.exit", "child.exit"}));
    child->release();
}

TEST_F(NodeTest, AnUnattachedObjectDiesAtTheEndOfTheTick) {
    struct Counted : Node {
        explicit Counted(int* deaths) : deaths_(deaths) {}
        ~Counted() override { ++*deaths_; }
        int* deaths_;
    };
    // Both destructors write through a pointer to this counter, so it has to outlive both objects.
    // The step takes the pool's reference from each: the first dies, the second lives on through
    // its retain until the explicit release.
    int deaths = 0;
    auto* loose = new Counted(&deaths);
    loose->autorelease();
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    kept->retain();
    engine::Director::getInstance().step();
    EXPECT_EQ(deaths, 1);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTest, TwoPhaseCreateFreesAndReturnsNullWhenInitFails) {
    struct Failing : Node {
        bool init() override { return false; }
    };
    EXPECT_EQ(engine::createAutoreleased<Failing>(), nullptr);
    // An empty pool shows that the failed object was not left there to be released later.
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

// The child takes itself out of the list while the parent is still emptying it. The second child
// makes sure the list goes on after the one that vanishes, and the final step drains the pool,
// which would still touch an object released once too often.
TEST_F(NodeTest, AChildThatRemovesItselfWhileExitingIsReleasedOnce) {
    struct SelfRemoving : Node {
        void onExit() override {
            Node::onExit();
            removeFromParent();
        }
    };
    auto& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    Node* scene = director.getRunningScene();
    scene->addChild(engine::createAutoreleased<SelfRemoving>());
    scene->addChild(Node::create());
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    director.step();
}
