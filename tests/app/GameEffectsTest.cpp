#include "app/Game.h"

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "model/GameRandom.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Node;
using engine::Vec2;

// Keeps a node alive after the scene graph lets go of it, to look at it once removed.
struct Held {
    explicit Held(Node* node) : node(node) { node->retain(); }
    ~Held() { node->release(); }
    Node* node;
};

TEST(GameEffects, FloatingLabelRisesFadesAndGoes) {
    struct Case {
        bool up;
        Vec2 from;
        Vec2 to;
    };
    const Case cases[] = {{true, {100, 150}, {100, 170}}, {false, {100, 170}, {100, 150}}};
    for (const Case& c : cases) {
        SceneRig rig;
        engine::Scene* scene = rig.runScene();
        Node* label = Node::create();
        scene->addChild(label);
        Held held(label);
        Game::moveUpNode(label, {100, 200}, c.up);
        EXPECT_EQ(label->getPosition(), c.from);
        rig.advance(0.25);
        EXPECT_EQ(label->getOpacity(), 255);
        EXPECT_NEAR(label->getPosition().y, (c.from.y + c.to.y) / 2, 0.5f);
        rig.advance(0.15);
        EXPECT_LT(label->getOpacity(), 255);
        EXPECT_EQ(label->getParent(), scene);
        rig.advance(0.15);
        EXPECT_EQ(label->getParent(), nullptr);
        EXPECT_EQ(label->getPosition(), c.to);
        EXPECT_EQ(label->getOpacity(), 0);
    }
}

TEST(GameEffects, StarBurstFliesOutInPairsAndCleansUp) {
    SceneRig rig;
    engine::Scene* scene = rig.runScene();
    GameRandom::seed(99);
    Game::showStarEffect(scene, {300, 400});
    ASSERT_EQ(scene->getChildrenCount(), 10u);

    std::vector<Held> stars;
    stars.reserve(10);
    for (Node* star : scene->getChildren()) {
        stars.emplace_back(star);
        EXPECT_EQ(star->getLocalZOrder(), 3000);
        EXPECT_FALSE(star->isVisible());
        EXPECT_EQ(star->getPosition(), (Vec2{300, 345}));
        EXPECT_EQ(star->getChildrenCount(), 1u); // the white overlay
    }

    // The same draws in the same order give the paths: 3m across, m of 33 ... 66, odd stars to the left;
    // both control points h above the start, the end up to 49 above it.
    GameRandom::seed(99);
    std::vector<float> endX;
    std::vector<float> endY;
    std::vector<float> halfwayY; // of the cubic Bezier, (p0 + 3 p1 + 3 p2 + p3) / 8
    for (int i = 0; i < 10; ++i) {
        const long m = ((GameRandom::nextVisual() % 100) + 100) / 3;
        const long h = (GameRandom::nextVisual() % 100) + 50;
        const long drop = GameRandom::nextVisual() % 50;
        endX.push_back(300 + 3 * static_cast<float>(i % 2 == 1 ? -m : m));
        endY.push_back(345 + static_cast<float>(drop));
        halfwayY.push_back(345 + static_cast<float>(6 * h + drop) / 8);
    }

    rig.advance(0.01);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(stars[i].node->isVisible(), i < 2) << i; // pair k shows at k x 0.05 s
    }
    rig.advance(0.05);
    EXPECT_TRUE(stars[2].node->isVisible());
    EXPECT_FALSE(stars[4].node->isVisible());
    EXPECT_GT(stars[0].node->getPosition().x, 300);
    EXPECT_LT(stars[1].node->getPosition().x, 300);
    // The white overlay of the first pair is fading (0 ... 0.1 s); that of the third waits until 0.1 s.
    EXPECT_LT(stars[0].node->getChildren().front()->getOpacity(), 255);
    EXPECT_EQ(stars[4].node->getChildren().front()->getOpacity(), 255);

    rig.advance(0.09);                                              // 0.15 s: halfway along the first pair's 0.3 s path
    EXPECT_NEAR(stars[0].node->getPosition().y, halfwayY[0], 2.0f); // within a frame of the halfway time
    EXPECT_NEAR(stars[1].node->getPosition().y, halfwayY[1], 2.0f);
    EXPECT_EQ(stars[0].node->getChildren().front()->getOpacity(), 0);
    EXPECT_EQ(stars[0].node->getOpacity(), 255); // the star itself fades from 0.2 s

    // The first pair ends its path at 0.3 s and goes; the last pair lives until 0.5 s.
    rig.advance(0.17);
    EXPECT_EQ(stars[0].node->getParent(), nullptr);
    EXPECT_FLOAT_EQ(stars[0].node->getPosition().x, endX[0]);
    EXPECT_FLOAT_EQ(stars[1].node->getPosition().x, endX[1]);
    EXPECT_EQ(stars[9].node->getParent(), scene);
    rig.advance(0.2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(stars[i].node->getPosition().x, endX[i]) << i;
        EXPECT_FLOAT_EQ(stars[i].node->getPosition().y, endY[i]) << i;
        EXPECT_EQ(stars[i].node->getOpacity(), 0) << i;
    }
}

TEST(GameEffects, NullTargetsAreIgnored) {
    Game::moveUpNode(nullptr, {0, 0}, true);
    Game::showStarEffect(nullptr, {0, 0});
}

} // namespace
