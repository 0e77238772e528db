#pragma once

#include "engine/core/Node.h"
#include "engine/core/SpriteFrame.h"

#include <string>

namespace engine {

// A picture: a sprite frame (or a whole texture) drawn over its content size, which is the frame's
// untrimmed original size. Anchor (0.5, 0.5). A missing frame or file gives an empty 0 x 0 sprite,
// never null, and is reported to the caches' miss lists.
class Sprite : public Node {
public:
    static Sprite* create();
    // An image file, found through the search paths.
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;

    // The content size becomes the new frame's original size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A missing name is reported and keeps the current frame.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Replaces the picture by a whole image file or texture; the content size follows.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
    std::string describe() const override;

private:
    RefPtr<SpriteFrame> frame_;
};

} // namespace engine
