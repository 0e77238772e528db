/*
 * Chooses which side of the design resolution stays fixed for a device frame and derives the
 * visible area from it. forFrame does the calculation, applyTo also sets the result on a view, and
 * follow repeats that whenever the view is laid out again.
 */
#include "app/ScreenMetrics.h"

namespace {

constexpr float kWideRatio = 1.5f;

} // namespace

ScreenMetrics ScreenMetrics::forFrame(engine::Size frameSize) {
    // The negated test also catches NaN sides, and it keeps a zero width out of the division
    // below.
    if (!(frameSize.width > 0 && frameSize.height > 0)) {
        frameSize = {DESIGN_WIDTH, DESIGN_HEIGHT};
    }
    ScreenMetrics metrics;
    metrics.frameSize = frameSize;
    // A 768 x 1024 frame gives 1.33 and keeps the height; 1080 x 1920 gives 1.78 and keeps the
    // width, as does exactly 1.5.
    metrics.policy = frameSize.height / frameSize.width < kWideRatio ? engine::ResolutionPolicy::FixedHeight
                                                                     : engine::ResolutionPolicy::FixedWidth;
    // The view owns the stretching rule; a scratch one gives the visible size it will have.
    engine::GLView scratch("", frameSize);
    scratch.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, metrics.policy);
    const engine::Size visible = scratch.getVisibleSize();
    const engine::Vec2 origin = scratch.getVisibleOrigin();
    metrics.screenSize = {origin.x + visible.width, origin.y + visible.height};
    metrics.screenCenter = {origin.x + visible.width / 2, origin.y + visible.height / 2};
    return metrics;
}

ScreenMetrics ScreenMetrics::applyTo(engine::GLView& view) {
    const ScreenMetrics metrics = forFrame(view.getFrameSize());
    view.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, metrics.policy);
    return metrics;
}

ScreenMetrics ScreenMetrics::follow(engine::GLView& view, std::function<void(const ScreenMetrics&)> onChosen) {
    view.setLayoutRule([onChosen](engine::GLView& relaid) {
        const ScreenMetrics metrics = applyTo(relaid);
        if (onChosen) {
            onChosen(metrics);
        }
    });
    const ScreenMetrics metrics = applyTo(view);
    if (onChosen) {
        onChosen(metrics);
    }
    return metrics;
}
