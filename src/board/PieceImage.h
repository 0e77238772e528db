#pragma once

#include "model/GameConstant.h"

#include "engine/core/Node.h"

class PieceData;

namespace engine {
class Sprite;
}

// One food piece on the board: the food's picture with the piece's number badge, and its effects:
// the white flash of a freshly merged piece, the squash of a piece merged away, and the food's frame
// animation (looping in the finish animation, one-shot with a looping eating sound as the idle rest
// animation). Colour and opacity cascade to the picture and the badge.
//
//   piece
//    +- body (z 2000)    food sprite, animation sprite (z 2000), badge (z 2005) at (30, -45)
//    +- effect (z 2000)  the merge-away sprite
class PieceImage : public engine::Node {
public:
    static constexpr float FRAME_SECONDS = 0.15f;
    static constexpr const char* WHITE_IMAGE = "Game/bg/bg_piece_white.png";

    // Null when the food data is null.
    static PieceImage* create(int row, int column, int level, const PieceData* data);
    using engine::Node::init;
    bool init(int row, int column, int level, const PieceData* data);
    ~PieceImage() override;

    // The merge level the badge shows.
    int getLevel() const { return level_; }
    // The food's catalogue level.
    int getPieceLevel() const;
    const PieceData* getPieceData() const { return data_; }
    // Shows another food's still picture; a running animation is cut off.
    void setPieceData(const PieceData* data);
    // (row, column) of the piece's cell.
    engine::Vec2 getPosIndex() const { return posIndex_; }
    void setPosIndex(int row, int column);

    void showNumber(float seconds);
    void hideNumber(float seconds);
    // Only the food's opaque pixels turn white: held for `hold`, then faded out over `fade`.
    void showFadeOutWhiteColor(float hold, float fade);
    // Hides the piece and squashes a whitened merge picture against the side the pieces moved to.
    void showCombineAnimation(GameConstant::MoveDirection direction);
    // The food's frames 0 ... image count, 0.15 s each. With loop, repeated after a pause of
    // 0.50 ... 0.99 s drawn once; without, once, with a random looping eating sound.
    void setIsPlayAnimation(bool play, bool loop);
    // Lets the eating sound end after its current pass.
    void stopPieceSound();

    // Stops the eating sound: a piece taken off the board must not leave it looping.
    void cleanup() override;

    engine::Sprite* getFoodSprite() const { return food_; }
    engine::Sprite* getBadge() const { return badge_; }
    engine::Sprite* getAnimationSprite() const { return animation_; }
    engine::Node* getBody() const { return body_; }
    engine::Node* getEffectNode() const { return effect_; }
    int getPieceSoundId() const { return soundId_; }

private:
    // The image count as a frame range: a negative count shows frame 0 only.
    int lastFrame() const;

    engine::Node* body_ = nullptr;
    engine::Node* effect_ = nullptr;
    engine::Sprite* food_ = nullptr;
    engine::Sprite* animation_ = nullptr;
    engine::Sprite* badge_ = nullptr;
    const PieceData* data_ = nullptr;
    engine::Vec2 posIndex_;
    int level_ = 0;
    int soundId_ = -1;
};
