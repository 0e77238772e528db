#pragma once

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace engine {

// Shows part of a sprite. Bar type: with a = percentage / 100, the visible fraction of the picture is
// centred on the midpoint with half-extents ((1 - r.x) + a r.x, (1 - r.y) + a r.y) / 2 (r the change
// rate), shifted back into [0, 1]. Midpoint (0, 0) and rate (1, 0) fill from the left. Anchor
// (0.5, 0.5); the content size is the sprite's.
class ProgressBar : public Node {
public:
    enum class Type { Bar };

    static ProgressBar* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { rate_ = rate; }
    Vec2 getBarChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The visible part as fractions of the picture, y up.
    Rect getVisibleFraction() const;

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
    std::string describe() const override;

    ProgressBar() = default;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

} // namespace engine
