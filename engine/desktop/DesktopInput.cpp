/*
 * Turns SDL events into touches, key codes and lifecycle calls on the director's event dispatcher.
 * Mouse positions first pass through toDesign, which undoes the letterboxing before the view maps
 * them to design coordinates. pressed_ and pinching_ carry a gesture from button down to button
 * up, and going to the background cancels it, so each touch that went down gets an up or a cancel.
 * Quit and focus changes leave through the handlers, each of which may be empty.
 */
#include "engine/desktop/DesktopInput.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/QuitsOnBackKey.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Keys without a mapping give None, which handle still dispatches like other codes.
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
    case SDLK_UP:
        return KeyCode::ArrowUp;
    case SDLK_DOWN:
        return KeyCode::ArrowDown;
    case SDLK_LEFT:
        return KeyCode::ArrowLeft;
    case SDLK_RIGHT:
        return KeyCode::ArrowRight;
    case SDLK_r:
        return KeyCode::R;
    default:
        return KeyCode::None;
    }
}

// Goes from window to frame to design coordinates. With a 720 x 1280 picture in a 360 x 800
// window, the picture shows as 360 x 640 at (0, 80). The window point (180, 400) then becomes (180
// * 2, 320 * 2) = (360, 640), plus the viewport origin. Points on the bars are not clamped and
// land outside the picture.
Vec2 DesktopInput::toDesign(int windowX, int windowY) const {
    const GLView* view = Director::getInstance().getOpenGLView();
    Vec2 frame{static_cast<float>(windowX), static_cast<float>(windowY)};
    if (window_ != nullptr && view != nullptr) {
        // The canvas holds the view's picture, which lies at the viewport's place in the frame.
        const Size picture = view->getViewportSize();
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const SDL_Rect shown = DesktopWindow::letterbox(static_cast<int>(std::lround(picture.width)),
                                                        static_cast<int>(std::lround(picture.height)), width, height);
        // An empty rectangle, as for a window of zero size, would mean dividing by zero; the point
        // then stays in window coordinates.
        if (shown.w > 0 && shown.h > 0) {
            const Vec2 origin = view->getViewportOrigin();
            frame = {origin.x + static_cast<float>(windowX - shown.x) * picture.width / static_cast<float>(shown.w),
                     origin.y + static_cast<float>(windowY - shown.y) * picture.height / static_cast<float>(shown.h)};
        }
    }
    return view != nullptr ? view->windowToDesign(frame) : frame;
}

void DesktopInput::quit() {
    if (handlers_.quit) {
        handlers_.quit();
    }
}

// Listeners get the key-up before the running scene is looked at. With no running scene the cast
// yields null and nothing quits.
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

// The flag makes a repeated call do nothing, so the handler runs once per switch.
void DesktopInput::enterBackground() {
    if (background_) {
        return;
    }
    background_ = true;
    // The touches are cancelled before the handler, which may stop the frame loop. With pressed_
    // cleared, later motion and the button's release are ignored, so no touch is ended twice.
    if (pressed_) {
        pressed_ = false;
        Director::getInstance().getEventDispatcher().touchCancel(0);
        if (pinching_) {
            pinching_ = false;
            Director::getInstance().getEventDispatcher().touchCancel(1);
        }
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
        // A second press without a release in between is ignored; touch 0 is already down.
        if (event.button.button == SDL_BUTTON_LEFT && !pressed_) {
            pressed_ = true;
            const Vec2 point = toDesign(event.button.x, event.button.y);
            // Ctrl counts only at the moment of the press: letting it go during the drag leaves
            // the gesture a pinch. A press at (300, 500) puts touch 0 at (340, 500) and touch 1 at
            // (260, 500).
            if ((SDL_GetModState() & KMOD_CTRL) != 0) {
                pinching_ = true;
                pinchCentre_ = point;
                dispatcher.touchDown(0, point + Vec2{PINCH_SPREAD / 2, 0});
                dispatcher.touchDown(1, point - Vec2{PINCH_SPREAD / 2, 0});
            } else {
                dispatcher.touchDown(0, point);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (pressed_ && pinching_) {
            movePinch(toDesign(event.motion.x, event.motion.y));
        } else if (pressed_) {
            dispatcher.touchMove(0, toDesign(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
            pressed_ = false;
            const Vec2 point = toDesign(event.button.x, event.button.y);
            if (pinching_) {
                pinching_ = false;
                // The same offset as in movePinch, so the fingers lift where a move to this point
                // would have put them. Half the spread is added because the pointer starts at the
                // centre, not on a finger.
                const Vec2 offset = point - pinchCentre_ + Vec2{PINCH_SPREAD / 2, 0};
                dispatcher.touchUp(1, pinchCentre_ - offset);
                dispatcher.touchUp(0, pinchCentre_ + offset);
            } else {
                dispatcher.touchUp(0, point);
            }
        }
        break;
    case SDL_KEYDOWN:
        // Tested before the repeat filter and not passed on as a key-down. Other keys held down
        // send a single key-down, as SDL's repeats are dropped.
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
        // SDL reverses the sign when the system scrolls in the flipped direction; negating it
        // keeps positive meaning away from the user.
        const float notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
        // Ctrl takes precedence over the wheel handler. While the button is down the turn is
        // dropped, because wheelPinch would press touch 0 again, and touch 1 during a Ctrl drag.
        if ((SDL_GetModState() & KMOD_CTRL) != 0) {
            if (!pressed_) {
                wheelPinch(toDesign(event.wheel.mouseX, event.wheel.mouseY), notches);
            }
        } else if (wheel_) {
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

// Touch 0 follows the pointer at a fixed 40 to its right and touch 1 mirrors it. Moving 10 to the
// right of the centre gives an offset of 50, so the fingers are 100 apart.
void DesktopInput::movePinch(Vec2 pointer) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    const Vec2 offset = pointer - pinchCentre_ + Vec2{PINCH_SPREAD / 2, 0};
    dispatcher.touchMove(0, pinchCentre_ + offset);
    dispatcher.touchMove(1, pinchCentre_ - offset);
}

// Plays a whole gesture in one call, down to up, so no touch stays down and pressed_ need not
// change. One notch moves each finger from 40 to 44 from the centre, spreading them from 80 to 88
// apart; a negative turn brings them closer.
void DesktopInput::wheelPinch(Vec2 centre, float notches) {
    // A zero turn would send two taps without movement, and NaN would pass through the clamp into
    // the positions.
    if (!std::isfinite(notches) || notches == 0) {
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    const Vec2 start{PINCH_SPREAD / 2, 0};
    // The clamp limits one event to a factor of about 2.59 (1.1 to the 10th) or its inverse.
    const Vec2 end = start * std::pow(PINCH_STEP, std::clamp(notches, -10.0f, 10.0f));
    dispatcher.touchDown(0, centre + start);
    dispatcher.touchDown(1, centre - start);
    dispatcher.touchMove(0, centre + end);
    dispatcher.touchMove(1, centre - end);
    dispatcher.touchUp(1, centre - end);
    dispatcher.touchUp(0, centre + end);
}

} // namespace engine
