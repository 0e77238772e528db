#pragma once

#include "engine/core/Touch.h"

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

// SDL events to the engine's input, as a phone would deliver them:
//   left mouse button       touch 0 (down, drag, up)
//   Escape, Backspace       the back key (6); Return, Space and Menu their codes; other keys None
//                           (the back key also quits on a scene that derives from QuitsOnBackKey)
//   focus lost / regained   the app goes to the background / returns to the foreground
//   the window's close box  quit, as does Ctrl+Q
//   the mouse wheel         the wheel handler if there is one, else the list under the pointer
//                           (a desktop extra: phones have no wheel)
//   Ctrl + left drag        two fingers (touches 0 and 1) mirrored about where the button went down,
//                           PINCH_SPREAD apart at first: moving away from that point spreads them
//   Ctrl + wheel            a short pinch at the pointer, spreading (away from the user) or closing
//                           the fingers by PINCH_STEP per notch
class DesktopInput {
public:
    struct Handlers {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void()> quit;
    };

    static constexpr float PINCH_SPREAD = 80.0f;
    static constexpr float PINCH_STEP = 1.1f;

    explicit DesktopInput(Handlers handlers) : handlers_(std::move(handlers)) {}

    // Mouse positions are in the window's pixels; the view's picture shows letterboxed in it
    // (DesktopWindow). Without a window they are frame pixels.
    void setWindow(SDL_Window* window) { window_ = window; }
    // Gets the wheel's turn in notches, positive away from the user; null gives the wheel back to the
    // lists.
    void setWheelHandler(std::function<void(float notches)> handler) { wheel_ = std::move(handler); }
    void handle(const SDL_Event& event);

    // A key pressed and released, as a script presses it: the same path as a real key.
    void pressKey(KeyCode code);

    // The lifecycle switches, also for scripts; each runs its handler only on a real change.
    void enterBackground();
    void enterForeground();

    static KeyCode keyCodeFor(int sdlKey);

private:
    Vec2 toDesign(int windowX, int windowY) const;
    void keyReleased(KeyCode code);
    void movePinch(Vec2 pointer);
    void wheelPinch(Vec2 centre, float notches);
    void quit();

    Handlers handlers_;
    std::function<void(float)> wheel_;
    SDL_Window* window_ = nullptr;
    bool pressed_ = false;
    // A Ctrl+drag: both fingers are down, mirrored about pinchCentre_.
    bool pinching_ = false;
    Vec2 pinchCentre_;
    bool background_ = false;
};

} // namespace engine
