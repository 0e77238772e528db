#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <string>

namespace engine {

// How the design resolution is stretched over the frame. Neither crops: the visible origin is (0, 0).
enum class ResolutionPolicy {
    FixedHeight, // scale = frame height / design height; visible width follows the frame
    FixedWidth,  // scale = frame width / design width; visible height follows the frame
};

// The window (or device surface): its frame size in pixels and the design resolution drawn into it.
//
// Two areas in design units: the layout (the visible size that content built now is placed for,
// chosen for one frame) and the shown area (what the content drawn now was placed for). A scene keeps
// the layout it was built with; after a size change it is shown whole at one scale, centred between
// bars, and only content built after the app's layout rule chose again fills the new frame.
class GLView {
public:
    // Chooses the design resolution for the view's frame (the app's launch rule).
    using LayoutRule = std::function<void(GLView&)>;

    GLView(std::string name, Size frameSize);

    const std::string& getViewName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    // Before a design resolution is set the layout follows the frame at scale 1; after, the layout
    // stays until new content asks for one (relayoutForNewContent).
    void setFrameSize(Size frameSize);

    // The layout for the current frame, shown at once.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    void setLayoutRule(LayoutRule rule) { layoutRule_ = std::move(rule); }
    // Content about to be built is placed for the frame as it is now: when the frame changed since the
    // layout was chosen, the layout rule (if any) chooses again. The shown area stays.
    void relayoutForNewContent();
    // The layout's visible size: what content built now is placed for. Before a design resolution is
    // set: the frame size at scale 1.
    Size getVisibleSize() const { return layoutSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // The area the content drawn now was placed for (a layout of this view, now or before); an empty
    // one is ignored. Scale, viewport and the window mapping follow it.
    void showArea(Size visible);
    // Pixels per design unit of the shown area.
    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    // The part of the frame the shown area is drawn into, in pixels from the frame's top-left: the
    // whole frame unless its aspect differs from the frame the area was chosen for.
    Vec2 getViewportOrigin() const { return viewportOrigin_; }
    Size getViewportSize() const { return {shownSize_.width * scale_, shownSize_.height * scale_}; }

    // Dots per inch of the device screen (160 when the platform does not say).
    void setDpi(float dpi) { dpi_ = dpi > 0 ? dpi : dpi_; }
    float getDpi() const { return dpi_; }

    // Window pixels (y down from the top-left) to design units of the shown area (y up) and back.
    Vec2 windowToDesign(Vec2 windowPixels) const;
    Vec2 designToWindow(Vec2 design) const;

private:
    void chooseLayout();
    void fitShownArea();

    std::string name_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    bool hasDesignSize_ = false;
    LayoutRule layoutRule_;
    Size layoutSize_;
    // The frame the layout was chosen for, and its scale there.
    Size layoutFrame_;
    float layoutScale_ = 1.0f;
    Size shownSize_;
    float scale_ = 1.0f;
    float dpi_ = 160.0f;
    Vec2 viewportOrigin_;
};

} // namespace engine
