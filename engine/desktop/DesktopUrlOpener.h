#pragma once

#include <string>

namespace engine {

// Opens http, https and mailto URLs with a program (xdg-open) that gets the URL as its one argument:
// no shell, nothing interpolated. The program runs detached, so the player neither waits for it nor
// leaves a zombie. Without the program on the PATH it logs "would open URL"; other schemes are
// refused. open() says whether the program was started.
class DesktopUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

    bool open(const std::string& url) const;

    // The opener as the engine's UrlOpener handler.
    static void install(std::string program = "xdg-open");
    // The first executable of that name on the PATH (a name with '/' as it is); empty when none.
    static std::string findProgram(const std::string& name);

private:
    std::string program_;
};

} // namespace engine
