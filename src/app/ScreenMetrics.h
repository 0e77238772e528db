#pragma once

#include "engine/core/GLView.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <functional>

// The screen as the game lays it out: the 640 x 1024 design resolution stretched over a device frame.
// A frame wider than 1 : 1.5 keeps the design height and shows more width; any other keeps the design
// width and shows more height. Nothing is cropped, so the visible origin is (0, 0).
struct ScreenMetrics {
    static constexpr float DESIGN_WIDTH = 640;
    static constexpr float DESIGN_HEIGHT = 1024;

    engine::Size frameSize; // device pixels
    engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth;
    engine::Size screenSize;   // visible origin + visible size: the top-right corner
    engine::Vec2 screenCenter; // visible origin + half the visible size

    // A frame with no area (a host that has no window yet) is laid out at the design size.
    static ScreenMetrics forFrame(engine::Size frameSize);
    // The metrics of the view's frame, set as its design resolution.
    static ScreenMetrics applyTo(engine::GLView& view);
    // applyTo now, and again for the first scene built after each size change (the running scene keeps
    // its own); every choice goes to onChosen as well.
    static ScreenMetrics follow(engine::GLView& view, std::function<void(const ScreenMetrics&)> onChosen);
};
