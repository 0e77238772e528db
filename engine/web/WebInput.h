#pragma once

#include <string>

namespace engine {

// The page's pointer and key events as the engine's: the mouse as touch 0 while a button is held,
// each finger as a touch of its own, Escape as the back key, Enter and space as themselves. Positions
// go from CSS pixels to canvas pixels before the view maps them into the design.
class WebInput {
public:
    static void install(const std::string& canvas);
};

} // namespace engine
