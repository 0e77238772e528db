#pragma once

#include <functional>
#include <string>

namespace engine {

// Captures what is on screen into a PNG file in the writable directory. The answer (success, full
// path) always arrives later on the main thread, never inside capture().
//
// The default backend is headless: it writes nothing and answers on the next tick with the result a
// test chose (success by default). A display backend installs a real one.
class ScreenCapture {
public:
    using Done = std::function<void(bool success, const std::string& path)>;
    using Backend = std::function<void(const std::string& path, Done done)>;

    // `fileName` is relative to the writable directory.
    static void capture(const std::string& fileName, Done done);

    // Null restores the headless backend.
    static void setBackend(Backend backend);
    static void setHeadlessResult(bool success);
};

} // namespace engine
