/*
 * Shows one sprite frame and keeps the node's content size in step with it. The factories and the
 * other setters, whether given a file, a texture or a frame name, end in the setter that takes a
 * frame, which alone stores the picture. Drawing reads everything but the transform and colour
 * from that frame, and a sprite without one draws nothing.
 */
#include "engine/core/Sprite.h"

#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    // Creation can give null, so each factory checks before applying its picture and passes the
    // null on.
    Sprite* sprite = create();
    if (sprite != nullptr) {
        sprite->setTexture(file);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    if (sprite != nullptr) {
        sprite->setSpriteFrame(name);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    if (sprite != nullptr) {
        sprite->setSpriteFrame(frame);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    if (sprite != nullptr) {
        sprite->setTexture(texture);
    }
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Being virtual, this is the one place where a subclass sees every picture change. It overwrites
// any content size set earlier, and a null frame empties the sprite to 0 x 0.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    setContentSize(frame != nullptr ? frame->getOriginalSize() : Size{});
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        // A packaging error: keep showing what was there rather than blanking the sprite.
        SpriteFrameCache::getInstance().reportMissingFrame(name);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::getInstance().addImage(file));
}

void Sprite::setTexture(Texture2D* texture) {
    // Wraps the texture in a frame of its own, so drawing has a single path for whole images and
    // atlas pieces.
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

void Sprite::draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) {
    if (!frame_) {
        return;
    }
    // The quad is the part of the original box that has pixels. A 100 x 80 picture trimmed to 60 x
    // 40 might have its quad at (20, 10), while the box remains 100 x 80 from (0, 0).
    const Rect quad = frame_->getQuadRect();
    const Size box = frame_->getOriginalSize();
    if (context.stencilMask && quad != Rect({0, 0}, box)) {
        // A trimmed picture masks its whole original box, as the untrimmed one would: without an
        // alpha threshold every pixel counts, with one the clear margin never passes.
        DrawCommand& margin = context.add(DrawKind::Quad, this);
        margin.quad = {{0, 0}, box};
        margin.transform = world;
        // Alpha 0 is what makes the margin fail an alpha threshold; the picture's own quad is
        // still added after it and is tested on its own pixels.
        margin.color = {displayed.r, displayed.g, displayed.b, 0};
    }
    DrawCommand& command = context.add(DrawKind::Quad, this);
    command.texture = frame_->getTexture();
    command.frame = frame_.get();
    command.textureRect = frame_->getRect();
    command.textureRotated = frame_->isRotated();
    // Uses the frame's quad, not the content size, so resizing the node afterwards doesn't stretch
    // the picture here.
    command.quad = quad;
    command.transform = world;
    command.color = displayed;
}

std::string Sprite::describe() const {
    return "Sprite[" + (frame_ ? frame_->getName() : std::string("empty")) + "] " + Node::describe();
}

} // namespace engine
