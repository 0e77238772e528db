/*
 * Draws one board piece and plays its animations and sound. body_ holds the still picture, the
 * number badge and the frame animation, while effect_ holds the picture squashed during a merge.
 * The still picture and the animation take turns being visible. soundId_ tracks the one looping
 * sound a piece may have, and whatever ends or replaces the animation has to go through
 * stopPieceSound.
 */
#include "board/PieceImage.h"

#include "board/FrameNames.h"
#include "model/GameRandom.h"
#include "model/PieceData.h"
#include "services/AudioManager.h"
#include "services/SoundList.h"

#include "engine/core/Actions.h"
#include "engine/core/Animation.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace GameConstant;

namespace {

constexpr int kLayerZOrder = 2000;
constexpr int kBadgeZOrder = 2005;
constexpr float kBadgeX = 30;
constexpr float kBadgeY = -45;
constexpr float kStencilAlphaThreshold = 0.05f;
constexpr float kSquashSeconds = 0.0375f;
constexpr float kWhitenSeconds = 0.0375f;
constexpr double kLoopPauseSeconds = 0.5;

std::string stillFrame(int foodIndex) {
    return FrameNames::format("food_%02d_00.png", foodIndex);
}

// A white copy of the sprite's opaque pixels, laid over it; returns the white picture.
engine::Sprite* addWhiteSilhouette(engine::Sprite* target, engine::ClippingNode*& clip) {
    engine::Node* stencil = engine::Node::create();
    // The stencil gets its own sprite with the same frame, so the white shows only where the
    // picture has pixels above the alpha threshold.
    stencil->addChild(engine::Sprite::createWithSpriteFrame(target->getSpriteFrame()), -1);
    clip = engine::ClippingNode::create(stencil);
    const engine::Size size = target->getContentSize();
    // Child positions count from the target's corner, so half its size centres the copy: a 100 x
    // 80 picture puts it at (50, 40). As a child of the target it also follows the target's
    // scaling.
    clip->setPosition(size.width / 2, size.height / 2);
    clip->setAlphaThreshold(kStencilAlphaThreshold);
    target->addChild(clip);
    engine::Sprite* white = engine::Sprite::create(PieceImage::WHITE_IMAGE);
    clip->addChild(white);
    return white;
}

// The two-step squash for one direction; the anchor is the edge that stays put while the picture
// shrinks.
struct Squash {
    engine::Vec2 anchor;
    engine::Vec2 offsetInSizes; // of the picture's width and height
    engine::Vec2 firstScale;
    engine::Vec2 secondScale;
};

Squash squashFor(MoveDirection direction) {
    switch (direction) {
    case UP:
        // With a picture 100 high, the top edge is pinned at y = 25 and the picture spans -75 to
        // 25. At half height it spans -25 to 25, so it ends centred on the piece. The other
        // directions mirror this.
        return {{0.5f, 1.0f}, {0.0f, 0.25f}, {1.5f, 0.5f}, {1.0f, 0.5f}};
    case DOWN:
        return {{0.5f, 0.0f}, {0.0f, -0.25f}, {1.5f, 0.5f}, {1.0f, 0.5f}};
    case LEFT:
        return {{0.0f, 0.5f}, {-0.25f, 0.0f}, {0.5f, 1.5f}, {0.5f, 1.0f}};
    case RIGHT:
        return {{1.0f, 0.5f}, {0.25f, 0.0f}, {0.5f, 1.5f}, {0.5f, 1.0f}};
    }
    // Reached only by a value outside the four directions: the picture stays centred and unscaled.
    return {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
}

} // namespace

PieceImage* PieceImage::create(int row, int column, int level, const PieceData* data) {
    return engine::createAutoreleased<PieceImage>(row, column, level, data);
}

bool PieceImage::init(int row, int column, int level, const PieceData* data) {
    if (data == nullptr || !engine::Node::init()) {
        return false;
    }
    level_ = level;
    soundId_ = AudioManager::NO_SOUND;
    setPosIndex(row, column);
    // Only the pointer is kept, so the data must outlive the piece or be replaced through
    // setPieceData.
    data_ = data;

    body_ = engine::Node::create();
    addChild(body_, kLayerZOrder);
    effect_ = engine::Node::create();
    addChild(effect_, kLayerZOrder);

    food_ = engine::Sprite::createWithSpriteFrameName(stillFrame(data_->getIndex()));
    body_->addChild(food_, kLayerZOrder);
    // Badge frames count from zero, so level 1 shows num_00.png.
    badge_ = engine::Sprite::createWithSpriteFrameName(FrameNames::format("num_%02d.png", level - 1));
    badge_->setPosition(kBadgeX, kBadgeY);
    body_->addChild(badge_, kBadgeZOrder);

    // Colour and opacity pass down one level at a time, so both the piece and body_ need this for
    // a fade of the piece to reach the picture and badge.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    body_->setCascadeColorEnabled(true);
    body_->setCascadeOpacityEnabled(true);
    return true;
}

PieceImage::~PieceImage() {
    // Covers a piece destroyed without cleanup. After a cleanup the call does nothing, as soundId_
    // is already cleared.
    stopPieceSound();
}

void PieceImage::cleanup() {
    stopPieceSound();
    engine::Node::cleanup();
}

int PieceImage::getPieceLevel() const {
    // Read from the current data, so it changes with setPieceData, which leaves level_ and the
    // badge alone.
    return data_->getLevel();
}

void PieceImage::setPieceData(const PieceData* data) {
    if (data == nullptr || data == data_) {
        return;
    }
    data_ = data;
    food_->setSpriteFrame(stillFrame(data_->getIndex()));
    // A visible animation still shows the old data's frames, so the new still picture takes its
    // place.
    if (animation_ != nullptr && animation_->isVisible()) {
        food_->setVisible(true);
        animation_->setVisible(false);
    }
}

void PieceImage::setPosIndex(int row, int column) {
    posIndex_ = {static_cast<float>(row), static_cast<float>(column)};
}

void PieceImage::showNumber(float seconds) {
    badge_->runAction(engine::fadeIn(seconds));
}

void PieceImage::hideNumber(float seconds) {
    badge_->runAction(engine::fadeOut(seconds));
}

void PieceImage::showFadeOutWhiteColor(float hold, float fade) {
    engine::ClippingNode* clip = nullptr;
    engine::Sprite* white = addWhiteSilhouette(food_, clip);
    white->runAction(engine::sequence({engine::delay(hold), engine::fadeOut(fade)}));
    // The clip removes itself, and the white picture with it, when the fade is over: hold 0.1 and
    // fade 0.2 remove it after 0.3 seconds.
    clip->runAction(engine::sequence({engine::delay(hold + fade), engine::removeSelf()}));
}

void PieceImage::showCombineAnimation(MoveDirection direction) {
    stopPieceSound();
    body_->setVisible(false);
    // Clears the picture of an earlier merge, which is only hidden at its end and would otherwise
    // stay as a child.
    effect_->removeAllChildren();

    // Sideways merges use the "x" pictures and vertical ones the "y" pictures, numbered from zero:
    // level 3 moving LEFT uses food_x_02.png.
    const char* axis = direction == LEFT || direction == RIGHT ? "x" : "y";
    engine::Sprite* squashed =
        engine::Sprite::createWithSpriteFrameName(FrameNames::format("food_%s_%02d.png", axis, getPieceLevel() - 1));
    effect_->addChild(squashed, kLayerZOrder);

    engine::ClippingNode* clip = nullptr;
    engine::Sprite* white = addWhiteSilhouette(squashed, clip);
    white->setOpacity(0);
    // The whitening takes as long as the first squash step, so the picture is fully white when the
    // second begins.
    white->runAction(engine::fadeIn(kWhitenSeconds));

    const Squash squash = squashFor(direction);
    const engine::Size size = squashed->getContentSize();
    squashed->setAnchorPoint(squash.anchor);
    squashed->setPosition(size.width * squash.offsetInSizes.x, size.height * squash.offsetInSizes.y);
    squashed->runAction(engine::sequence({engine::scaleTo(kSquashSeconds, squash.firstScale.x, squash.firstScale.y),
                                          engine::scaleTo(kSquashSeconds, squash.secondScale.x, squash.secondScale.y),
                                          engine::hide()}));
}

int PieceImage::lastFrame() const {
    // The count serves as the last frame number, inclusive: a count of 4 gives frames 00 to 04.
    // Zero or less leaves just the still frame.
    return std::max(0, data_->getImageCount());
}

void PieceImage::setIsPlayAnimation(bool play, bool loop) {
    if (!play) {
        if (animation_ == nullptr) {
            return;
        }
        food_->setVisible(true);
        animation_->setVisible(false);
        stopPieceSound();
        return;
    }
    // The animation replaced may be a one-shot whose end would have stopped its looping sound.
    stopPieceSound();
    // Each start builds a fresh sprite, so the old sequence cannot run on beside the new one.
    if (animation_ != nullptr) {
        animation_->removeFromParent();
    }
    animation_ = engine::Sprite::createWithSpriteFrameName(stillFrame(data_->getIndex()));
    body_->addChild(animation_, kLayerZOrder);

    std::vector<std::string> names;
    for (int frame = 0; frame <= lastFrame(); ++frame) {
        names.push_back(FrameNames::format("food_%02d_%02d.png", data_->getIndex(), frame));
    }
    const engine::Animation frames = engine::Animation::fromFrameNames(names, FRAME_SECONDS);

    if (loop) {
        // The pause is drawn once per start and repeats in every round, which keeps pieces out of
        // step with each other. A draw of 137 gives 0.5 + 0.37 = 0.87 seconds.
        const double pause = kLoopPauseSeconds + static_cast<double>(GameRandom::next() % 50) / 100.0;
        animation_->runAction(engine::repeatForever(engine::sequence({engine::delay(pause), engine::animate(frames)})));
    } else {
        // The cast to an unsigned type comes before the remainder, so the index cannot be
        // negative.
        const char* sound = SOUND_SFX_PIECE_LIST[static_cast<size_t>(GameRandom::next()) % SOUND_SFX_PIECE_LIST.size()];
        soundId_ = AudioManager::getInstance().playSfx(sound, true);
        engine::Sprite* animation = animation_;
        // The sound loops until this sequence ends, so the last step must stop it as well as bring
        // back the still picture.
        animation_->runAction(engine::sequence({engine::animate(frames), engine::call([this, animation] {
                                                    food_->setVisible(true);
                                                    animation->setVisible(false);
                                                    stopPieceSound();
                                                })}));
    }
    // Hidden only now that the animation sprite is in place, so one of the two is on show.
    food_->setVisible(false);
}

void PieceImage::stopPieceSound() {
    if (soundId_ == AudioManager::NO_SOUND) {
        return;
    }
    AudioManager::getInstance().loopSfx(soundId_, false);
    // Clearing the id makes repeated calls harmless and keeps a later one from touching a sound
    // this piece no longer owns.
    soundId_ = AudioManager::NO_SOUND;
}
