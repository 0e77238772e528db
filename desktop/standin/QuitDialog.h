#pragma once

#include <functional>

namespace engine {
class Node;
}

// What the Java side shows for the back key, drawn on the desktop: "Quit the game?" with Quit and
// Stay, and a strip where the Java side's dialog carries its ad. It swallows every touch while it is
// up. Quit closes it and calls the quit action; Stay closes it; a closing dialog is invisible until
// it goes on the next frame.
class QuitDialog {
public:
    static constexpr const char* NAME = "quit_dialog";

    // The dialog on the layer (which keeps it); the names "quit", "stay" and "ad_strip" find its parts.
    static engine::Node* open(engine::Node* layer, int zOrder, std::function<void()> quit);
};
