#pragma once

#include "engine/core/DrawList.h"
#include "engine/core/GLView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class FontLibrary;
}

// The desktop's SDL software renderer as the reference picture of a draw list. The list may hold GL
// textures: each is drawn from an SDL copy of the same pixels (its file read again through FileUtils,
// or the pixels it kept). Installs nothing into the engine.
class SoftwareReference {
public:
    // Null, with the reason in why, when SDL cannot start.
    static std::unique_ptr<SoftwareReference> create(int width, int height, std::string& why);
    ~SoftwareReference();

    // Where its text finds its faces (stand-ins are set here).
    engine::FontLibrary& fonts();
    // RGBA rows from the top.
    std::vector<uint8_t> render(const engine::DrawList& list, const engine::GLView& view);

private:
    struct State;
    explicit SoftwareReference(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// How two pictures of one size differ: pixels with any channel off by more than the tolerance.
struct PictureDifference {
    size_t pixelsOff = 0;
    int worstChannel = 0;
    int firstX = -1;
    int firstY = -1;
};
PictureDifference compareRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int tolerance);
