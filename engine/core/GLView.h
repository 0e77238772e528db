#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <string>

namespace engine {

// How the design resolution is stretched over the frame. Neither crops: the visible origin is (0, 0).
enum class ResolutionPolicy {
    FixedHeight, // scale = frame height / design height; visible width follows the frame
    FixedWidth,  // scale = frame width / design width; visible height follows the frame
};

// The window (or device surface): its frame size in pixels and the design resolution drawn into it.
class GLView {
public:
    GLView(std::string name, Size frameSize);

    const std::string& getViewName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    // Once a design resolution is set, a new frame keeps the visible area the content was laid out
    // for and shows it whole at one scale, centred, with bars where the frame's aspect differs.
    void setFrameSize(Size frameSize);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Before a design resolution is set: the frame size at scale 1.
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Pixels per design unit.
    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    // The part of the frame the visible area is drawn into, in pixels from the frame's top-left: the
    // whole frame unless the frame changed aspect after the layout.
    Vec2 getViewportOrigin() const { return viewportOrigin_; }
    Size getViewportSize() const { return {visibleSize_.width * scale_, visibleSize_.height * scale_}; }

    // Dots per inch of the device screen (160 when the platform does not say).
    void setDpi(float dpi) { dpi_ = dpi > 0 ? dpi : dpi_; }
    float getDpi() const { return dpi_; }

    // Window pixels (y down from the top-left) to design units (y up) and back.
    Vec2 windowToDesign(Vec2 windowPixels) const;
    Vec2 designToWindow(Vec2 design) const;

private:
    void updateScale();
    void fitVisibleArea();

    std::string name_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    bool hasDesignSize_ = false;
    float scale_ = 1.0f;
    float dpi_ = 160.0f;
    Size visibleSize_;
    Vec2 viewportOrigin_;
};

} // namespace engine
