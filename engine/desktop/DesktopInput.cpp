#include "engine/desktop/DesktopInput.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/desktop/QuitsOnBackKey.h"
#include "engine/core/ScrollView.h"

#include <SDL.h>

namespace engine {

KeyCode DesktopInput::keyCodeFor(int sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_MENU:
        return KeyCode::Menu;
    default:
        return KeyCode::None;
    }
}

Vec2 DesktopInput::toDesign(int windowX, int windowY) const {
    const GLView* view = Director::getInstance().getOpenGLView();
    const Vec2 frame{static_cast<float>(windowX) * windowScale_, static_cast<float>(windowY) * windowScale_};
    return view != nullptr ? view->windowToDesign(frame) : frame;
}

void DesktopInput::quit() {
    if (handlers_.quit) {
        handlers_.quit();
    }
}

void DesktopInput::keyReleased(KeyCode code) {
    Director& director = Director::getInstance();
    director.getEventDispatcher().keyUp(code);
    if (code == KeyCode::Back && dynamic_cast<QuitsOnBackKey*>(director.getRunningScene()) != nullptr) {
        quit();
    }
}

void DesktopInput::pressKey(KeyCode code) {
    Director::getInstance().getEventDispatcher().keyDown(code);
    keyReleased(code);
}

void DesktopInput::enterBackground() {
    if (background_) {
        return;
    }
    background_ = true;
    if (pressed_) {
        pressed_ = false;
        Director::getInstance().getEventDispatcher().touchCancel(0);
    }
    if (handlers_.enterBackground) {
        handlers_.enterBackground();
    }
}

void DesktopInput::enterForeground() {
    if (!background_) {
        return;
    }
    background_ = false;
    if (handlers_.enterForeground) {
        handlers_.enterForeground();
    }
}

void DesktopInput::handle(const SDL_Event& event) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    switch (event.type) {
    case SDL_QUIT:
        quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            enterBackground();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            enterForeground();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !pressed_) {
            pressed_ = true;
            dispatcher.touchDown(0, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (pressed_) {
            dispatcher.touchMove(0, toDesign(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
            pressed_ = false;
            dispatcher.touchUp(0, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0) {
            quit();
        } else if (event.key.repeat == 0) {
            dispatcher.keyDown(keyCodeFor(event.key.keysym.sym));
        }
        break;
    case SDL_KEYUP:
        keyReleased(keyCodeFor(event.key.keysym.sym));
        break;
    case SDL_MOUSEWHEEL: {
        const float notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
        if (wheel_) {
            wheel_(notches);
        } else {
            ScrollView::scrollListAt(toDesign(event.wheel.mouseX, event.wheel.mouseY), notches);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace engine
