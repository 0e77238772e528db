#pragma once

#include <functional>
#include <string>

namespace engine {

// Captures what is on screen into a PNG file in the writable directory. The answer (success, full
// path) arrives on the main thread in the next tick, never inside capture(), so the frame of the tick
// that asked has been drawn by then.
//
// The director's renderer writes the file. Without a renderer (headless) nothing is written, and the
// answer is a failure.
class ScreenCapture {
public:
    using Done = std::function<void(bool success, const std::string& path)>;

    // `fileName` is relative to the writable directory.
    static void capture(const std::string& fileName, Done done);
};

} // namespace engine
