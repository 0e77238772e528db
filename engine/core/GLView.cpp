/*
 * Works out how a design-sized area maps onto a frame in pixels. chooseLayout derives a layout and
 * its scale from the frame and shows it at once; fitShownArea then sets the scale and viewport
 * origin that both coordinate conversions use. Changes to the frame or the shown area must end in
 * fitShownArea, or the conversions go stale.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace engine {

GLView::GLView(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {
    chooseLayout();
}

void GLView::setFrameSize(Size frameSize) {
    frameSize_ = frameSize;
    if (hasDesignSize_) {
        fitShownArea();
    } else {
        chooseLayout();
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    hasDesignSize_ = true;
    chooseLayout();
}

void GLView::relayoutForNewContent() {
    if (!layoutRule_ || frameSize_ == layoutFrame_) {
        return;
    }
    // The scene on screen stays as it is shown until the director shows the new one.
    const Size shown = shownSize_;
    // A rule that calls setDesignResolutionSize runs chooseLayout, which overwrites the shown
    // area; hence the copy taken before and put back after.
    layoutRule_(*this);
    shownSize_ = shown;
    fitShownArea();
}

void GLView::chooseLayout() {
    layoutFrame_ = frameSize_;
    if (!hasDesignSize_ || frameSize_.width <= 0 || frameSize_.height <= 0) {
        layoutScale_ = 1.0f;
        layoutSize_ = frameSize_;
    } else if (policy_ == ResolutionPolicy::FixedHeight) {
        // With a frame of 2000 x 1000 and a design of 800 x 500, the scale is 2 and the layout
        // 1000 x 500; FixedWidth would give 2.5 and 800 x 400.
        layoutScale_ = frameSize_.height / designSize_.height;
        layoutSize_ = {frameSize_.width / layoutScale_, designSize_.height};
    } else {
        layoutScale_ = frameSize_.width / designSize_.width;
        layoutSize_ = {designSize_.width, frameSize_.height / layoutScale_};
    }
    shownSize_ = layoutSize_;
    fitShownArea();
}

void GLView::showArea(Size visible) {
    // Written as a negated test so that NaN sizes are rejected too.
    if (!(visible.width > 0 && visible.height > 0) || visible == shownSize_) {
        return;
    }
    shownSize_ = visible;
    fitShownArea();
}

// Everything shown was placed for its area, so stretching or re-cutting it would distort or crop
// it: the area keeps its aspect and the frame gets bars instead.
void GLView::fitShownArea() {
    viewportOrigin_ = {0, 0};
    if (shownSize_ == layoutSize_ && frameSize_ == layoutFrame_) {
        scale_ = layoutScale_;
        return;
    }
    // Keeps the previous scale for an empty frame, since a scale of 0 would make windowToDesign
    // divide by zero.
    if (frameSize_.width <= 0 || frameSize_.height <= 0 || shownSize_.width <= 0 || shownSize_.height <= 0) {
        return;
    }
    // The smaller ratio fits both sides: 1000 x 500 shown in a 1000 x 1000 frame gets scale 1 and
    // origin (0, 250).
    scale_ = std::min(frameSize_.width / shownSize_.width, frameSize_.height / shownSize_.height);
    viewportOrigin_ = {(frameSize_.width - shownSize_.width * scale_) / 2,
                       (frameSize_.height - shownSize_.height * scale_) / 2};
}

Vec2 GLView::windowToDesign(Vec2 windowPixels) const {
    // The window y of the area's lower edge, where design y is 0; points in the bars map outside
    // the area.
    const float bottom = viewportOrigin_.y + shownSize_.height * scale_;
    return {(windowPixels.x - viewportOrigin_.x) / scale_, (bottom - windowPixels.y) / scale_};
}

Vec2 GLView::designToWindow(Vec2 design) const {
    const float bottom = viewportOrigin_.y + shownSize_.height * scale_;
    return {viewportOrigin_.x + design.x * scale_, bottom - design.y * scale_};
}

} // namespace engine
