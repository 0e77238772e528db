#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture2D.h"

#include <string>

namespace engine {

// A picture inside a texture: the packed rectangle (texture pixels, origin top-left, upright size), the
// rotated flag, the trimming offset (y up, from the centre of the original) and the untrimmed
// original size, which is the content size of a sprite showing it.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize,
                               const std::string& name = "");
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const std::string& name = "");

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    const std::string& getName() const { return name_; }
    // Where the packed picture lies within the original box, in the sprite's space.
    Rect getQuadRect() const;
    // The source region (in a draw command's terms: upright size, turned like the frame) that shows
    // `part`, a piece of getQuadRect() in the sprite's space.
    Rect getTextureRectFor(const Rect& part) const;
    // The pixels the packed picture covers in its texture: a rotated one lies across.
    Rect getTextureFootprint() const;

    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize,
              const std::string& name);

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

} // namespace engine
