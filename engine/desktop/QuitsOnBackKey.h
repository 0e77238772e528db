#pragma once

namespace engine {

// A scene that also derives from this ends the desktop player when the back key is released, as the
// last screen of a phone app hands the back key to the system. Every other scene gets the back key
// as its own and decides what it does; the window's close box and Ctrl+Q end the player anywhere.
class QuitsOnBackKey {
public:
    virtual ~QuitsOnBackKey() = default;
};

} // namespace engine
