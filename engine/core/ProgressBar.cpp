/*
 * Draws the part of a sprite's frame that matches a percentage, and animates that percentage. The
 * sprite is not added as a child: it supplies the frame, the tint and the initial size, while the
 * bar's own transform places the quad. Each draw derives the visible fraction from percentage,
 * rate and midpoint, then cuts the quad and its texture area to it. progressTo drives the same
 * percentage through setPercentage.
 */
#include "engine/core/ProgressBar.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

class ProgressInstance : public TweenInstance {
public:
    ProgressInstance(double seconds, float to) : TweenInstance(seconds), to_(to) {}

protected:
    void onStart(Node& target) override {
        // On any other node bar_ stays null and the updates do nothing.
        bar_ = dynamic_cast<ProgressBar*>(&target);
        if (bar_ == nullptr) {
            Log::warn("engine", "progressTo runs only on a progress bar");
            return;
        }
        // Read at the start rather than at creation, so the tween continues from whatever the bar
        // shows by then.
        from_ = bar_->getPercentage();
    }
    void update(double t) override {
        if (bar_ != nullptr) {
            bar_->setPercentage(static_cast<float>(from_ + (to_ - from_) * t));
        }
    }

private:
    float to_;
    float from_ = 0;
    ProgressBar* bar_ = nullptr;
};

// One axis of the visible fraction: centred on the midpoint, then shifted back into [0, 1].
std::pair<float, float> visibleRange(float midpoint, float half) {
    // With midpoint 0 and half 0.25 the range -0.25..0.25 shifts to 0..0.5; with midpoint 1 it
    // becomes 0.5..1. The shift keeps the length, so the bar grows from that edge.
    float low = midpoint - half;
    float high = midpoint + half;
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > 1) {
        low -= high - 1;
        high = 1;
    }
    return {std::max(0.0f, low), high};
}

} // namespace

Action progressTo(double seconds, float percentage) {
    const double d = std::max(0.0, seconds);
    // Each call makes a new instance, so no start value or bar pointer is shared between runs.
    return makeAction(d, [d, percentage] { return std::make_unique<ProgressInstance>(d, percentage); });
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return createAutoreleased<ProgressBar>(sprite);
}

bool ProgressBar::init(Sprite* sprite) {
    if (sprite == nullptr) {
        return false;
    }
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    // Copied once: a later change of the sprite's size does not resize the bar.
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressBar::setPercentage(float percentage) {
    // Tween values pass through here too: going from 0 to 150, the bar is full at two thirds of
    // the progress.
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressBar::getVisibleFraction() const {
    const float a = percentage_ / 100.0f;
    // A rate of 1 makes the axis follow the percentage, and 0 keeps it whole. At 25% with rate (1,
    // 0), halfX is 0.125 and halfY 0.5, so a quarter of the width shows at full height.
    const float halfX = ((1 - rate_.x) + a * rate_.x) / 2;
    const float halfY = ((1 - rate_.y) + a * rate_.y) / 2;
    const auto [minX, maxX] = visibleRange(midpoint_.x, halfX);
    const auto [minY, maxY] = visibleRange(midpoint_.y, halfY);
    return {minX, minY, maxX - minX, maxY - minY};
}

void ProgressBar::draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) {
    SpriteFrame* frame = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    const Rect fraction = getVisibleFraction();
    if (frame == nullptr || fraction.size.width <= 0 || fraction.size.height <= 0) {
        return;
    }
    const Size box = getContentSize();
    const Rect visible{fraction.origin.x * box.width, fraction.origin.y * box.height, fraction.size.width * box.width,
                       fraction.size.height * box.height};
    const Rect quad = frame->getQuadRect().intersection(visible);
    if (quad.size.width <= 0 || quad.size.height <= 0) {
        return;
    }
    DrawCommand& command = context.add(DrawKind::Quad, this);
    command.texture = frame->getTexture();
    command.frame = frame;
    command.textureRotated = frame->isRotated();
    // Taken from the same cut quad, so the image is cropped instead of squeezed.
    command.textureRect = frame->getTextureRectFor(quad);
    command.quad = quad;
    command.transform = world;
    // The sprite's tint is multiplied by the bar's displayed colour, 200 and 128 giving 100. Alpha
    // comes from the bar alone; the sprite's opacity is not used.
    command.color = {Color3B{static_cast<uint8_t>(sprite_->getColor().r * displayed.r / 255),
                             static_cast<uint8_t>(sprite_->getColor().g * displayed.g / 255),
                             static_cast<uint8_t>(sprite_->getColor().b * displayed.b / 255)},
                     displayed.a};
}

std::string ProgressBar::describe() const {
    char line[48];
    std::snprintf(line, sizeof line, "ProgressBar[%.1f%%] ", percentage_);
    return line + Node::describe();
}

} // namespace engine
