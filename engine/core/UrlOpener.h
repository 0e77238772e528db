#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens a page in the outside browser or store. Headless there is no browser: nothing opens and
// open() answers false. A display backend installs a real handler.
class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;

    static bool open(const std::string& url);
    // Null restores the headless behaviour.
    static void install(Handler handler);
    static void reset() { install(nullptr); }
};

} // namespace engine
