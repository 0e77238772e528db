#pragma once

#include <string>

namespace engine {

class DrawList;
class GLView;

// Turns one frame's draw list into pixels. The director calls it after every tick; without one
// installed nothing is drawn and the list is still built for tests.
class Renderer {
public:
    virtual ~Renderer() = default;

    // view maps design units (y up) to the frame's pixels (y down): see GLView.
    virtual void render(const DrawList& list, const GLView& view) = 0;
    // The frame statistics overlay; a renderer may ignore it.
    virtual void setShowStats(bool show) { (void)show; }
    // Writes the last rendered frame as a PNG file; false when this renderer cannot.
    virtual bool captureFrame(const std::string& fullPath) {
        (void)fullPath;
        return false;
    }
};

} // namespace engine
