/*
 * Maps between window pixels and design units with one uniform scale. The constructor and both
 * setters end in updateScale, which refreshes scale and visible size together, so the two
 * conversions are plain arithmetic on cached values.
 */
#include "engine/core/GLView.h"

namespace engine {

GLView::GLView(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {
    updateScale();
}

void GLView::setFrameSize(Size frameSize) {
    frameSize_ = frameSize;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    hasDesignSize_ = true;
    updateScale();
}

void GLView::updateScale() {
    // A frame without width or height would give scale 0, and windowToDesign divides by the scale.
    if (!hasDesignSize_ || frameSize_.width <= 0 || frameSize_.height <= 0) {
        scale_ = 1.0f;
        visibleSize_ = frameSize_;
        return;
    }
    // FixedHeight with a 1000 x 500 frame and a 400 x 250 design gives scale 500 / 250 = 2 and a
    // visible size of 500 x 250.
    if (policy_ == ResolutionPolicy::FixedHeight) {
        scale_ = frameSize_.height / designSize_.height;
        visibleSize_ = {frameSize_.width / scale_, designSize_.height};
    } else {
        scale_ = frameSize_.width / designSize_.width;
        visibleSize_ = {designSize_.width, frameSize_.height / scale_};
    }
}

Vec2 GLView::windowToDesign(Vec2 windowPixels) const {
    return {windowPixels.x / scale_, (frameSize_.height - windowPixels.y) / scale_};
}

Vec2 GLView::designToWindow(Vec2 design) const {
    return {design.x * scale_, frameSize_.height - design.y * scale_};
}

} // namespace engine
