#include "engine/core/GLView.h"

#include <algorithm>

namespace engine {

GLView::GLView(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {
    updateScale();
}

void GLView::setFrameSize(Size frameSize) {
    frameSize_ = frameSize;
    if (hasDesignSize_) {
        fitVisibleArea();
    } else {
        updateScale();
    }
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
    viewportOrigin_ = {0, 0};
    if (!hasDesignSize_ || frameSize_.width <= 0 || frameSize_.height <= 0) {
        scale_ = 1.0f;
        visibleSize_ = frameSize_;
        return;
    }
    if (policy_ == ResolutionPolicy::FixedHeight) {
        scale_ = frameSize_.height / designSize_.height;
        visibleSize_ = {frameSize_.width / scale_, designSize_.height};
    } else {
        scale_ = frameSize_.width / designSize_.width;
        visibleSize_ = {designSize_.width, frameSize_.height / scale_};
    }
}

// Every scene and popup was placed for the visible area, so stretching or re-cutting it would
// distort or crop them: the area keeps its aspect and the frame gets bars instead.
void GLView::fitVisibleArea() {
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || visibleSize_.width <= 0 || visibleSize_.height <= 0) {
        return;
    }
    scale_ = std::min(frameSize_.width / visibleSize_.width, frameSize_.height / visibleSize_.height);
    viewportOrigin_ = {(frameSize_.width - visibleSize_.width * scale_) / 2,
                       (frameSize_.height - visibleSize_.height * scale_) / 2};
}

Vec2 GLView::windowToDesign(Vec2 windowPixels) const {
    const float bottom = viewportOrigin_.y + visibleSize_.height * scale_;
    return {(windowPixels.x - viewportOrigin_.x) / scale_, (bottom - windowPixels.y) / scale_};
}

Vec2 GLView::designToWindow(Vec2 design) const {
    const float bottom = viewportOrigin_.y + visibleSize_.height * scale_;
    return {viewportOrigin_.x + design.x * scale_, bottom - design.y * scale_};
}

} // namespace engine
