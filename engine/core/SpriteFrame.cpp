/*
 * Builds sprite frames from a texture and packing data and converts between three layouts: the
 * upright packed rectangle, its place in the untrimmed picture, and the pixels it takes in the
 * texture. The factories end in init, which fills every field, and the geometry methods compute
 * from those fields on each call.
 */
#include "engine/core/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize,
                                 const std::string& name) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize, name);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const std::string& name) {
    if (texture == nullptr) {
        return nullptr;
    }
    const Size size = texture->getContentSize();
    return create(texture, {0, 0, size.width, size.height}, false, {0, 0}, size,
                  name.empty() ? texture->getKey() : name);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize,
                       const std::string& name) {
    if (texture == nullptr) {
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    name_ = name;
    return true;
}

// Centres the trimmed picture in the original box, then shifts it by the offset. A 30 x 20 picture
// trimmed from 40 x 40 with offset (2, -3) starts at (7, 7).
Rect SpriteFrame::getQuadRect() const {
    return {(originalSize_.width - rect_.size.width) / 2 + offset_.x,
            (originalSize_.height - rect_.size.height) / 2 + offset_.y, rect_.size.width, rect_.size.height};
}

Rect SpriteFrame::getTextureRectFor(const Rect& part) const {
    const Rect full = getQuadRect();
    // From the upright picture's top-left corner; texture rows run from the top.
    const float fromLeft = part.getMinX() - full.getMinX();
    const float fromTop = full.getMaxY() - part.getMaxY();
    if (!rotated_) {
        return {rect_.origin.x + fromLeft, rect_.origin.y + fromTop, part.size.width, part.size.height};
    }
    // Turned clockwise: the picture's top row is the region's right column, its left column the top row.
    return {rect_.origin.x + rect_.size.height - fromTop - part.size.height, rect_.origin.y + fromLeft, part.size.width,
            part.size.height};
}

Rect SpriteFrame::getTextureFootprint() const {
    return rotated_ ? Rect{rect_.origin.x, rect_.origin.y, rect_.size.height, rect_.size.width} : rect_;
}

} // namespace engine
