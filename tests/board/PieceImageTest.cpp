/*
 * Exercises PieceImage in the running scene of a BoardViewRig: the tests add a piece, trigger a
 * change, step the director by chosen times and read frame names, visibility and scale. Sounds are
 * followed by id in the headless audio engine, with a cleared loop flag as the sign that a sound
 * is ending. The id is taken while the piece still holds it, because the piece goes back to
 * NO_SOUND once its animation is over.
 */
#include "BoardViewRig.h"

#include "engine/core/ClippingNode.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <set>

using namespace GameConstant;

namespace {

// An empty string stands for a missing sprite as well as for a sprite without a frame, so "shows
// nothing" can be compared like any name.
std::string frameOf(const engine::Sprite* sprite) {
    return sprite != nullptr && sprite->getSpriteFrame() != nullptr ? sprite->getSpriteFrame()->getName() : "";
}

class PieceImageTest : public ::testing::Test {
protected:
    // The data must not be null, since create() then returns null and there is no piece to add.
    // The scene holds the piece, so use the pointer only until the piece is removed.
    PieceImage* add(int level, const PieceData* data) {
        PieceImage* piece = PieceImage::create(1, 2, level, data);
        board.rig.scene()->addChild(piece);
        return piece;
    }
    const PieceData* food(int index) const { return board.manager.getPieceManager()->getPieceData(index); }

    BoardViewRig board;
};

} // namespace

TEST_F(PieceImageTest, TheFoodAndItsBadgeComeFromTheNumberLevel) {
    // The badge number is the level less one: level 17 shows num_16.png, the last one the rig
    // registers. Level 41 would need num_40.png, which is not there.
    const struct {
        int level;
        const char* badge;
    } cases[] = {{1, "num_00.png"}, {11, "num_10.png"}, {17, "num_16.png"}, {41, ""}};
    for (const auto& c : cases) {
        PieceImage* piece = add(c.level, food(3));
        EXPECT_EQ(frameOf(piece->getBadge()), c.badge) << c.level;
        EXPECT_EQ(piece->getBadge()->getPosition(), engine::Vec2(30, -45));
        EXPECT_EQ(piece->getBadge()->getLocalZOrder(), 2005);
        EXPECT_EQ(frameOf(piece->getFoodSprite()), "food_03_00.png");
        EXPECT_EQ(piece->getBody()->getLocalZOrder(), 2000);
        EXPECT_EQ(piece->getEffectNode()->getLocalZOrder(), 2000);
        EXPECT_EQ(piece->getPosIndex(), engine::Vec2(1, 2));
        EXPECT_EQ(piece->getLevel(), c.level);
        EXPECT_EQ(piece->getPieceLevel(), food(3)->getLevel());
    }
    // The level past the shipped badges shows none, reported once as a missing frame.
    EXPECT_EQ(board.rig.missingAssets(), (std::vector<std::string>{"frame num_40.png"}));
    EXPECT_EQ(PieceImage::create(0, 0, 1, nullptr), nullptr);
}

TEST_F(PieceImageTest, TintsAndFadesReachTheFoodAndTheBadge) {
    PieceImage* piece = add(2, food(1));
    piece->setColor(engine::Color3B::GRAY);
    piece->setOpacity(100);
    // The tint and the opacity were set on the piece, so the displayed values are read, which
    // include what a parent passes down.
    EXPECT_EQ(piece->getBadge()->getDisplayedColor(), engine::Color3B::GRAY);
    EXPECT_EQ(piece->getFoodSprite()->getDisplayedOpacity(), 100);
}

// The frames the one-shot animation shows, 0.15 s each, for foods whose frames are partly missing.
TEST_F(PieceImageTest, TheAnimationShowsTheFramesThereAreAndAtLeastTheFirst) {
    // imageCount is the index of the last frame, not the number of frames: 2 shows frames 0 to 2.
    // With 5 but only three shipped, the animation stops at frame 2; zero and negative values
    // still show frame 0.
    const struct {
        int imageCount;
        int framesShipped;
        std::vector<std::string> shown;
    } cases[] = {
        {5, 3, {"food_40_00.png", "food_40_01.png", "food_40_02.png"}},
        {-2, 6, {"food_40_00.png"}},
        {0, 6, {"food_40_00.png"}},
        {2, 6, {"food_40_00.png", "food_40_01.png", "food_40_02.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageCount);
        // Clears the frames of the case before, so each case finds just the food_40 frames it
        // ships. The rig's own frames go too and have to be registered again.
        engine::SpriteFrameCache::getInstance().reset();
        board.registerFrames();
        for (int frame = 0; frame < c.framesShipped; ++frame) {
            BoardViewRig::addFrame(FrameNames::format("food_40_%02d.png", frame), 120, 120);
        }
        const PieceData data(40, "test", "", 1, c.imageCount, {}, 0);
        PieceImage* piece = add(1, &data);
        // The first argument starts or stops the animation; the second chooses looping, so false
        // here plays it once.
        piece->setIsPlayAnimation(true, false);
        EXPECT_FALSE(piece->getFoodSprite()->isVisible());
        const int soundId = piece->getPieceSoundId();
        ASSERT_NE(soundId, AudioManager::NO_SOUND);
        EXPECT_TRUE(BoardViewRig::audio().find(soundId)->loop);

        std::vector<std::string> shown;
        // Twelve steps of 0.075 s make 0.9 s, twice the 0.45 s that the longest case takes. Steps
        // of half a frame's time sample each frame, and repeats and a hidden sprite are skipped.
        for (int tick = 0; tick < 12; ++tick) {
            board.rig.director().step(0.075);
            const std::string frame = frameOf(piece->getAnimationSprite());
            if (piece->getAnimationSprite()->isVisible() && (shown.empty() || shown.back() != frame)) {
                shown.push_back(frame);
            }
        }
        EXPECT_EQ(shown, c.shown);
        // Over: the still picture is back and the eating sound ends after its pass.
        EXPECT_TRUE(piece->getFoodSprite()->isVisible());
        EXPECT_FALSE(piece->getAnimationSprite()->isVisible());
        EXPECT_EQ(piece->getPieceSoundId(), AudioManager::NO_SOUND);
        EXPECT_FALSE(BoardViewRig::audio().find(soundId)->loop);
        // Removed before data, whose address the piece was given, goes out of scope.
        piece->removeFromParent();
    }
}

TEST_F(PieceImageTest, TheLoopingAnimationPausesHalfASecondOrMoreBetweenRounds) {
    PieceImage* piece = add(1, food(0));
    piece->setIsPlayAnimation(true, true);
    EXPECT_EQ(piece->getPieceSoundId(), AudioManager::NO_SOUND) << "only the rest animation has a sound";
    double firstChange = -1;
    std::set<std::string> seen;
    for (double now = 0.05; now < 3.0; now += 0.05) {
        board.rig.director().step(0.05);
        const std::string frame = frameOf(piece->getAnimationSprite());
        seen.insert(frame);
        if (firstChange < 0 && frame != "food_00_00.png") {
            firstChange = now;
        }
    }
    // Frame 0 stays for its own 0.15 s after a pause of at least 0.5 s, so frame 1 can't show
    // before 0.65 s. There is no upper limit as the pause may be longer, and 1e-6 absorbs the
    // rounding of the summed steps.
    EXPECT_GE(firstChange, 0.5 + 0.15 - 1e-6) << "frame 1 follows the pause and frame 0";
    // The set drops repeats from later rounds. A sprite without a frame would add an empty name
    // and make the count wrong.
    EXPECT_EQ(seen.size(), 4u) << "frames 0 ... 3, round after round";
    EXPECT_FALSE(piece->getFoodSprite()->isVisible());

    piece->setIsPlayAnimation(false, true);
    EXPECT_TRUE(piece->getFoodSprite()->isVisible());
    EXPECT_FALSE(piece->getAnimationSprite()->isVisible());
}

TEST_F(PieceImageTest, AnotherFoodShowsItsStillPictureAtOnce) {
    PieceImage* piece = add(1, food(0));
    piece->setIsPlayAnimation(true, false);
    const int soundId = piece->getPieceSoundId();
    piece->setPieceData(food(0));
    EXPECT_TRUE(piece->getAnimationSprite()->isVisible()) << "the same food changes nothing";

    piece->setPieceData(food(11));
    EXPECT_EQ(piece->getPieceData(), food(11));
    EXPECT_EQ(frameOf(piece->getFoodSprite()), "food_11_00.png");
    EXPECT_TRUE(piece->getFoodSprite()->isVisible());
    EXPECT_FALSE(piece->getAnimationSprite()->isVisible());
    EXPECT_EQ(piece->getPieceSoundId(), soundId) << "the eating sound is left alone";

    // A food without pictures keeps the last one shown.
    const PieceData unshipped(44, "test", "", 1, 3, {}, 0);
    piece->setPieceData(&unshipped);
    EXPECT_EQ(frameOf(piece->getFoodSprite()), "food_11_00.png");
}

TEST_F(PieceImageTest, AMergedAwayPieceSquashesTowardsTheSwipe) {
    // The anchor lies on the edge the swipe heads for and the position is moved 30 the same way,
    // so that edge stays put while the picture shrinks to half along the swipe and widens to 1.5
    // across it. Level 3 uses the pictures numbered 02.
    const struct {
        MoveDirection direction;
        const char* frame;
        engine::Vec2 anchor;
        engine::Vec2 position;
        engine::Vec2 squashed;
    } cases[] = {
        {UP, "food_y_02.png", {0.5f, 1.0f}, {0, 30}, {1.5f, 0.5f}},
        {DOWN, "food_y_02.png", {0.5f, 0.0f}, {0, -30}, {1.5f, 0.5f}},
        {LEFT, "food_x_02.png", {0.0f, 0.5f}, {-30, 0}, {0.5f, 1.5f}},
        {RIGHT, "food_x_02.png", {1.0f, 0.5f}, {30, 0}, {0.5f, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        PieceImage* piece = add(3, food(2));
        piece->setIsPlayAnimation(true, false);
        const int soundId = piece->getPieceSoundId();
        piece->showCombineAnimation(c.direction);
        EXPECT_FALSE(BoardViewRig::audio().find(soundId)->loop) << "the eating sound ends";
        EXPECT_FALSE(piece->getBody()->isVisible());
        ASSERT_EQ(piece->getEffectNode()->getChildrenCount(), 1u);
        auto* effect = dynamic_cast<engine::Sprite*>(piece->getEffectNode()->getChildren().front());
        EXPECT_EQ(frameOf(effect), c.frame);
        EXPECT_EQ(effect->getAnchorPoint(), c.anchor);
        EXPECT_EQ(effect->getPosition(), c.position);
        // The squash is at its fullest after 0.0375 s; the next step brings the total to 0.0775 s,
        // when the effect is already hidden.
        board.rig.director().step(0.0375);
        EXPECT_NEAR(effect->getScaleX(), c.squashed.x, 0.01f);
        EXPECT_NEAR(effect->getScaleY(), c.squashed.y, 0.01f);
        board.rig.director().step(0.04);
        EXPECT_FALSE(effect->isVisible());
        piece->removeFromParent();
    }
}

TEST_F(PieceImageTest, TheWhiteFlashCoversTheFoodThenGoes) {
    PieceImage* piece = add(1, food(0));
    piece->showFadeOutWhiteColor(0.15f, 0.0375f);
    ASSERT_EQ(piece->getFoodSprite()->getChildrenCount(), 1u);
    auto* clip = dynamic_cast<engine::ClippingNode*>(piece->getFoodSprite()->getChildren().front());
    ASSERT_NE(clip, nullptr);
    // The clip is a child of the food sprite, whose frame is 120 by 120, so 60, 60 is the middle
    // of the food.
    EXPECT_EQ(clip->getPosition(), engine::Vec2(60, 60));
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    // At 0.14 s the flash is still within its 0.15 s hold and fully opaque. The next step reaches
    // 0.20 s, past hold and fade together (0.1875 s), and the clip must have been removed.
    board.rig.director().step(0.14);
    EXPECT_EQ(clip->getChildren().front()->getOpacity(), 255);
    board.rig.director().step(0.06);
    EXPECT_EQ(piece->getFoodSprite()->getChildrenCount(), 0u);
    EXPECT_NO_MISSING_ASSETS(board.rig);
}

TEST_F(PieceImageTest, APieceTakenOffTheBoardEndsItsEatingSound) {
    PieceImage* piece = add(1, food(0));
    piece->setIsPlayAnimation(true, false);
    // Taken before the removal, which may free the piece; afterwards only the audio engine is
    // asked.
    const int soundId = piece->getPieceSoundId();
    piece->removeFromParent();
    EXPECT_FALSE(BoardViewRig::audio().find(soundId)->loop);
}

TEST_F(PieceImageTest, TheLoopingAnimationStopsTheEatingSoundOfTheOneShotItReplaces) {
    PieceImage* piece = add(1, food(0));
    piece->setIsPlayAnimation(true, false);
    // The replaced one-shot never reaches its own end, where its sound would be stopped, so the
    // switch to looping has to stop it.
    const int soundId = piece->getPieceSoundId();
    piece->setIsPlayAnimation(true, true); // the finish animation, while the rest animation plays
    board.rig.advance(10);
    EXPECT_FALSE(BoardViewRig::audio().find(soundId)->loop) << "the eating sound still loops";
    EXPECT_EQ(piece->getPieceSoundId(), AudioManager::NO_SOUND);
}
