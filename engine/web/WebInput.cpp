/*
 * Turns the browser's mouse, touch and key callbacks into the dispatcher's touch and key calls.
 * The selector is stored at installation, because the callbacks fire later and measure the canvas
 * afresh for each position. Positions pass through toDesign, and one it cannot map is dropped
 * without a dispatch. A flag shared by the mouse events ties moves and releases to an earlier
 * press. The value a callback returns tells emscripten whether the event was consumed, which
 * suppresses the browser's default action.
 */
#include "engine/web/WebInput.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Touch.h"

#include <emscripten/html5.h>

#include <cstring>

namespace engine {
namespace {

// The mouse takes an id no finger is given (browsers number fingers from 0).
constexpr int kMouseTouchId = 1000;

std::string& canvasSelector() {
    static std::string selector;
    return selector;
}

bool& mouseHeld() {
    static bool held = false;
    return held;
}

// Canvas pixels, y down, from a position in CSS pixels relative to the canvas.
bool toDesign(long cssX, long cssY, Vec2& design) {
    GLView* view = Director::getInstance().getOpenGLView();
    if (view == nullptr) {
        return false;
    }
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(canvasSelector().c_str(), &cssWidth, &cssHeight);
    // A canvas without layout measures zero, and the divisions below need a positive size.
    if (cssWidth <= 0 || cssHeight <= 0) {
        return false;
    }
    const Size frame = view->getFrameSize();
    // A frame 800 pixels wide shown at 400 CSS pixels turns cssX 100 into 100 * 800 / 400 = 200;
    // the view then maps that into the design.
    const Vec2 pixels{static_cast<float>(cssX * frame.width / cssWidth),
                      static_cast<float>(cssY * frame.height / cssHeight)};
    design = view->windowToDesign(pixels);
    return true;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    Vec2 design;
    if (!toDesign(event->targetX, event->targetY, design)) {
        return EM_FALSE;
    }
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        // Button 0 is the main one; a press of another starts no touch and stays with the browser.
        if (event->button != 0) {
            return EM_FALSE;
        }
        mouseHeld() = true;
        input.touchDown(kMouseTouchId, design);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (mouseHeld()) {
            input.touchMove(kMouseTouchId, design);
        }
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event->button == 0 && mouseHeld()) {
            mouseHeld() = false;
            input.touchUp(kMouseTouchId, design);
        }
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        // The release may now happen outside the canvas, where this callback does not hear it, so
        // the touch is cancelled here. Coming back with the button still down moves nothing until
        // a new press.
        if (mouseHeld()) {
            mouseHeld() = false;
            input.touchCancel(kMouseTouchId);
        }
        return EM_FALSE;
    default:
        return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The event lists the fingers still down as well as the changed ones: when finger 1 moves
        // while finger 0 rests, only 1 is passed on.
        if (!point.isChanged) {
            continue;
        }
        const int id = static_cast<int>(point.identifier);
        Vec2 design;
        // Cancelling needs no position, so it comes before the mapping, which can fail and would
        // leave the touch open.
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            input.touchCancel(id);
            continue;
        }
        if (!toDesign(point.targetX, point.targetY, design)) {
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            input.touchDown(id, design);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            input.touchMove(id, design);
        } else {
            input.touchUp(id, design);
        }
    }
    // Handled: no scrolling, zooming or emulated mouse events follow.
    return EM_TRUE;
}

KeyCode keyFor(const EmscriptenKeyboardEvent* event) {
    if (std::strcmp(event->key, "Escape") == 0 || std::strcmp(event->key, "BrowserBack") == 0) {
        return KeyCode::Back;
    }
    if (std::strcmp(event->key, "Enter") == 0) {
        return KeyCode::Enter;
    }
    if (std::strcmp(event->key, " ") == 0) {
        return KeyCode::Space;
    }
    return KeyCode::None;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const KeyCode code = keyFor(event);
    if (code == KeyCode::None) {
        return EM_FALSE;
    }
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Holding a key gives one keyDown and one keyUp; the repeats are still consumed.
        if (!event->repeat) {
            input.keyDown(code);
        }
    } else {
        input.keyUp(code);
    }
    return EM_TRUE;
}

} // namespace

void WebInput::install(const std::string& canvas) {
    canvasSelector() = canvas;
    const char* target = canvasSelector().c_str();
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(target, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseleave_callback(target, nullptr, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, onTouch);
    // Keys are taken from the window, since a canvas gets key events only while it has focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
}

} // namespace engine
