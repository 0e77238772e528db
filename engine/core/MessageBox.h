#pragma once

#include <functional>
#include <string>

namespace engine {

// The platform's message box: a title, a text and one button to close it. Headless it is a log line;
// a display backend installs one that shows it.
class MessageBox {
public:
    using Handler = std::function<void(const std::string& title, const std::string& message)>;

    static void show(const std::string& title, const std::string& message);
    // Null restores the log line.
    static void install(Handler handler);
    static void reset() { install(nullptr); }
};

} // namespace engine
