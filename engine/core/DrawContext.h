#pragma once

#include "engine/core/Color.h"
#include "engine/core/DrawList.h"
#include "engine/core/Rect.h"

namespace engine {

// The state a visit carries down the tree: the list being filled and the clip in force.
struct DrawContext {
    DrawList& list;
    bool clipped = false;
    bool stencilMask = false;
    uint8_t stencilDepth = 0;
    Rect clipRect;

    explicit DrawContext(DrawList& target) : list(target) {}

    // A command with the clip state filled in.
    DrawCommand& add(DrawKind kind, const Node* node) {
        DrawCommand& command = list.add(kind);
        command.node = node;
        command.clipped = clipped;
        command.clipRect = clipRect;
        command.stencilDepth = stencilDepth;
        command.stencilMask = stencilMask;
        return command;
    }
};

// Narrows the context's clip to a world rectangle for as long as it lives, then puts the old one back.
class ScopedClip {
public:
    ScopedClip(DrawContext& context, const Rect& world)
        : context_(context), wasClipped_(context.clipped), previous_(context.clipRect) {
        context_.clipRect = wasClipped_ ? previous_.intersection(world) : world;
        context_.clipped = true;
    }
    ~ScopedClip() {
        context_.clipped = wasClipped_;
        context_.clipRect = previous_;
    }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    DrawContext& context_;
    bool wasClipped_;
    Rect previous_;
};

// What a parent hands its children for cascading: its displayed colour and opacity when it cascades,
// white and 255 when it does not.
struct Inherited {
    Color3B color;
    uint8_t opacity = 255;
};

} // namespace engine
