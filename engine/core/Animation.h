#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

// Frames shown one after another, each for delayPerFrame seconds. Run it with animate().
struct Animation {
    std::vector<RefPtr<SpriteFrame>> frames;
    double delayPerFrame = 0;

    // Frames looked up by name; a missing name is reported and left out.
    static Animation fromFrameNames(const std::vector<std::string>& names, double delayPerFrame);
    double getDuration() const { return static_cast<double>(frames.size()) * delayPerFrame; }
};

} // namespace engine
