#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Node;
class SpriteFrame;
class Texture2D;

// What one visit of the running scene asks a renderer to do, in draw order.
//
//  Quad          a textured rectangle (or a solid one when texture is null)
//  Text          one line of text, its box's lower-left corner at quad.origin
//  BeginStencil  the following commands marked stencilMask draw only into stencil level stencilDepth
//  BeginClipped  the following commands draw only where stencil level stencilDepth is set
//  EndStencil    stencil level stencilDepth is gone
//
// Rectangle clipping needs no commands of its own: every command carries the clip rectangle in force.
enum class DrawKind : uint8_t { Quad, Text, BeginStencil, BeginClipped, EndStencil };

struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    // The node that asked for it, so tests can find their node in the list.
    const Node* node = nullptr;

    // Quad: the source region. textureRect is in texture pixels with its origin at the image's top-left
    // and the size of the upright picture; a rotated region occupies (x, y, height, width) in the
    // texture, turned 90 degrees clockwise.
    const Texture2D* texture = nullptr;
    const SpriteFrame* frame = nullptr;
    Rect textureRect;
    bool textureRotated = false;

    // Where it goes, in the node's space, mapped to the world by transform.
    Rect quad;
    AffineTransform transform;
    // Displayed colour and opacity after cascading.
    Color4B color;

    // Clip state: clipped says whether clipRect (world units) applies; stencilDepth is the number of
    // enclosing stencil masks; stencilMask marks commands that draw into the mask of BeginStencil.
    bool clipped = false;
    bool stencilMask = false;
    uint8_t stencilDepth = 0;
    Rect clipRect;
    // BeginStencil: >= 1 takes every drawn pixel of the mask, below 1 only pixels with a greater alpha.
    float alphaThreshold = 1.0f;

    // Text: one laid-out line.
    std::string text;
    std::string fontFile;
    float fontSize = 0.0f;
    // Text effects, in the label's units, drawn under the glyphs (the shadow first). Outline and glow
    // exclude each other; an outline widens every glyph by outlineSize.
    float outlineSize = 0.0f;
    Color4B outlineColor;
    bool glow = false;
    Color4B glowColor;
    bool shadow = false;
    Color4B shadowColor;
    Vec2 shadowOffset;
    float shadowBlur = 0.0f;
};

// The commands of one frame. Reused between frames so steady frames allocate nothing.
class DrawList {
public:
    void clear() { commands_.clear(); }
    DrawCommand& add(DrawKind kind) {
        commands_.emplace_back();
        commands_.back().kind = kind;
        return commands_.back();
    }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }

private:
    std::vector<DrawCommand> commands_;
};

} // namespace engine
