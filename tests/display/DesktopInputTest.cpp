/*
 * Builds SDL events by hand and passes them straight to the display's DesktopInput, without SDL's
 * event queue, then checks what comes out at the other end: touches and keys in the running scene,
 * lifecycle callbacks, the quit request, wheel turns or a scrolled list. Each DisplayHost owns the
 * input under test, so it is made first, and a scene must be running before touches or keys can be
 * heard. Results are mostly gathered in a log that is compared whole, so a missing, extra or
 * misplaced event fails as surely as a wrong one.
 */
#include "DisplayHost.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/QuitsOnBackKey.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

// Positions are window pixels from the top left with y downwards, as SDL reports them. The braces
// zero the fields not set here, so no event carries leftover values.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The modifiers stay zero, which makes this a plain key; a test that wants Ctrl sets keysym.mod on
// the result.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// Records what reaches the scene as "began x y", "moved ...", "ended ...", "key 6".
struct Recorder {
    std::vector<std::string> log;

    // The listeners capture this, so the recorder must stay alive and in place for as long as
    // events are sent to the scene.
    void attach(engine::Scene* scene) {
        auto touches = std::make_unique<engine::TouchListener>();
        // The comma notes the touch and then yields true, by which the listener claims it and goes
        // on to hear its later phases.
        touches->onTouchBegan = [this](const engine::Touch& t) {
            return note("began", t), true;
        };
        touches->onTouchMoved = [this](const engine::Touch& t) {
            note("moved", t);
        };
        touches->onTouchEnded = [this](const engine::Touch& t) {
            note("ended", t);
        };
        touches->onTouchCancelled = [this](const engine::Touch& t) {
            note("cancelled", t);
        };
        scene->addTouchListener(std::move(touches));
        auto keys = std::make_unique<engine::KeyboardListener>();
        // Only releases are noted, so a key pressed and released leaves one entry, not two.
        keys->onKeyReleased = [this](engine::KeyCode code) {
            log.push_back("key " + std::to_string(static_cast<int>(code)));
        };
        scene->addKeyboardListener(std::move(keys));
    }
    void note(const char* what, const engine::Touch& touch) {
        // The cast drops fractions, which is why the tests pick window positions that land on
        // whole design units.
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(touch.location.x)) + " " +
                      std::to_string(static_cast<int>(touch.location.y)));
    }
};

// A 320 x 512 frame is half the design size: one window pixel is two design units, y flipped. The
// recorder hears the running scene; the display's input feeds it.
engine::DesktopInput& recordAtHalfSize(DisplayHost& display, Recorder& recorder) {
    // FixedWidth maps 320 pixels to 640 units, a factor of 2, and 512 pixels then give the full
    // 1024. Window (100, 412) becomes (100 * 2, (512 - 412) * 2) = (200, 200).
    engine::Director::getInstance().getOpenGLView()->setDesignResolutionSize(640, 1024,
                                                                             engine::ResolutionPolicy::FixedWidth);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    recorder.attach(scene);
    return display.host().input();
}

} // namespace

TEST(DesktopInputTest, LeftMouseIsTouchZeroInDesignUnitsAndKeysMapToTheirCodes) {
    DisplayHost display({320, 512});
    ASSERT_TRUE(display.ok());
    Recorder recorder;
    engine::DesktopInput& input = recordAtHalfSize(display, recorder);

    // Neither moving without a button nor pressing the right one may leave an entry; the log has
    // to start with the left press.
    input.handle(mouseMotion(10, 10));
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 412));
    input.handle(mouseMotion(110, 402));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 392));
    // The button is up again, so this motion belongs to no touch and must stay silent.
    input.handle(mouseMotion(0, 0));
    // Escape and Backspace both arrive as the back key, 6. Return gives 35, and a letter without a
    // mapping still reaches the scene, as 0.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_RETURN, SDLK_a}) {
        input.handle(key(SDL_KEYDOWN, code));
        input.handle(key(SDL_KEYUP, code));
    }
    const std::vector<std::string> expected{"began 200 200", "moved 220 220", "ended 240 240", "key 6",
                                            "key 6",         "key 35",        "key 0"};
    EXPECT_EQ(recorder.log, expected);
}

TEST(DesktopInputTest, FocusDrivesBackgroundAndForegroundOnceEachAndCloseQuits) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    std::vector<std::string> log;
    // The first callback is for going to the background, the second for coming back.
    display.host().setLifecycle({[&] { log.push_back("background"); },
                                 [&] {
                                     log.push_back("foreground");
                                 }});
    engine::DesktopInput& input = display.host().input();
    // Gaining focus that was never lost must do nothing, and the second loss in a row is
    // swallowed, so four events leave two entries.
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(log, (std::vector<std::string>{"background", "foreground"}));

    EXPECT_FALSE(display.host().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_TRUE(display.host().quitRequested());
}

TEST(DesktopInputTest, WithoutAGameLifecycleFocusStopsAndRestartsTheFrameLoop) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    engine::Director& director = engine::Director::getInstance();
    // No lifecycle is set on this host, so the input itself has to stop and restart the Director.
    display.host().input().handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(director.isAnimating());
    display.host().input().handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(director.isAnimating());
}

// Two fingers without a touch screen: Ctrl+drag mirrors touch 1 about the press point, Ctrl+wheel is a
// short pinch at the pointer (and never reaches the wheel handler).
TEST(DesktopInputTest, CtrlDragAndCtrlWheelPinchWithTwoTouches) {
    DisplayHost display({320, 512});
    ASSERT_TRUE(display.ok());
    Recorder recorder;
    engine::DesktopInput& input = recordAtHalfSize(display, recorder);
    int wheelTurns = 0;
    input.setWheelHandler([&wheelTurns](float) { ++wheelTurns; });

    // SDL's mouse and wheel events have no modifier field, so Ctrl is set in SDL's own keyboard
    // state. That state is global to the process and is put back below, or later clicks would
    // count as pinches too.
    SDL_SetModState(KMOD_LCTRL);
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 412));
    input.handle(mouseMotion(110, 412));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 412));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 412;
    input.handle(wheel);
    SDL_SetModState(KMOD_NONE);

    // The press at (200, 200) puts the fingers 40 units to either side, at 240 and 160. Ten pixels
    // to the right are 20 units: touch 0 goes to 260 and touch 1 to its mirror image, 2 * 200 -
    // 260 = 140. Touch 1 is lifted first. The wheel notch starts from the same pair and moves each
    // finger 4 units outwards, so the gap grows from 80 to 88, a tenth, and both are lifted at
    // once.
    const std::vector<std::string> expected{"began 240 200", "began 160 200", "moved 260 200", "moved 140 200",
                                            "ended 140 200", "ended 260 200", "began 240 200", "began 160 200",
                                            "moved 244 200", "moved 156 200", "ended 156 200", "ended 244 200"};
    EXPECT_EQ(recorder.log, expected);
    EXPECT_EQ(wheelTurns, 0);
    // The handler refers to the local wheelTurns, so it is taken out before that variable goes.
    input.setWheelHandler(nullptr);
}

TEST(DesktopInputTest, TheWheelReachesItsHandlerWithTheUsersDirection) {
    DisplayHost display({64, 64});
    ASSERT_TRUE(display.ok());
    std::vector<float> turns;
    display.host().input().setWheelHandler([&](float notches) { turns.push_back(notches); });
    // SDL marks a reversed wheel with FLIPPED and leaves the sign to the receiver: 1.5 has to
    // arrive as -1.5. The fraction shows that partial notches are not rounded.
    for (const Uint32 direction : {SDL_MOUSEWHEEL_NORMAL, SDL_MOUSEWHEEL_FLIPPED}) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.preciseY = 1.5f;
        wheel.wheel.direction = direction;
        display.host().input().handle(wheel);
    }
    EXPECT_EQ(turns, (std::vector<float>{1.5f, -1.5f}));
}

namespace {

// Adds nothing of its own: the QuitsOnBackKey base is all that sets it apart from the plain Scene
// used in the first half of the test below.
class LastScreen : public engine::Scene, public engine::QuitsOnBackKey {};

} // namespace

TEST(DesktopInputTest, TheBackKeyQuitsOnlyWhereTheSceneSaysSoAndCtrlQQuitsEverywhere) {
    {
        // The block ends this host before the next one is made, and each new host starts with no
        // quit requested, so the halves cannot influence each other.
        DisplayHost display({64, 64});
        ASSERT_TRUE(display.ok());
        engine::DesktopInput& input = display.host().input();
        Recorder game;
        engine::Scene* gameScene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(gameScene);
        game.attach(gameScene);
        for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
            input.handle(key(SDL_KEYDOWN, code));
            input.handle(key(SDL_KEYUP, code));
        }
        // The scripted way in, without an SDL event; it accounts for the third "key 6".
        input.pressKey(engine::KeyCode::Back);
        EXPECT_EQ(game.log, (std::vector<std::string>{"key 6", "key 6", "key 6"})) << "the game's own back key";
        EXPECT_FALSE(display.host().quitRequested());
        input.handle(key(SDL_KEYDOWN, SDLK_q));
        EXPECT_FALSE(display.host().quitRequested()) << "q alone is no quit";
        SDL_Event ctrlQ = key(SDL_KEYDOWN, SDLK_q);
        // For keys the modifier is read from the event, so SDL's global state need not be touched
        // here.
        ctrlQ.key.keysym.mod = KMOD_LCTRL;
        input.handle(ctrlQ);
        EXPECT_TRUE(display.host().quitRequested());
    }
    for (const bool scripted : {false, true}) {
        DisplayHost display({64, 64});
        ASSERT_TRUE(display.ok());
        engine::DesktopInput& input = display.host().input();
        Recorder screen;
        LastScreen* scene = engine::createAutoreleased<LastScreen>();
        engine::Director::getInstance().runWithScene(scene);
        screen.attach(scene);
        // Both ways to the back key must quit. Only the real one has separate press and release
        // events, so only there can the moment of quitting be checked.
        if (scripted) {
            input.pressKey(engine::KeyCode::Back);
        } else {
            input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
            EXPECT_FALSE(display.host().quitRequested()) << "the release quits, not the press";
            input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
        }
        EXPECT_EQ(screen.log, std::vector<std::string>{"key 6"}) << "the scene still hears its back key";
        EXPECT_TRUE(display.host().quitRequested()) << (scripted ? "scripted" : "real") << " back key";
    }
}

TEST(DesktopInputTest, WithoutAHandlerTheWheelScrollsTheListUnderThePointer) {
    DisplayHost display({320, 512});
    ASSERT_TRUE(display.ok());
    engine::Director& director = engine::Director::getInstance();
    director.getOpenGLView()->setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    // The list covers x 100 to 500 and y 100 to 400 in design units, and 3000 units of content in
    // a 300 unit opening leave ample room to scroll.
    auto* list = engine::ScrollView::create();
    list->setContentSize({400, 300});
    list->setPosition(100, 100);
    list->setInnerContainerSize({400, 3000});
    scene->addChild(list);
    // A frame runs before the starting offset is read, so that the comparison begins from a
    // settled list.
    director.step();
    const float top = list->getInnerContainerPosition().y;

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // Window (100, 400) is design (200, 224): on the list. Window (10, 10) is above it.
    wheel.wheel.mouseX = 100;
    wheel.wheel.mouseY = 400;
    display.host().input().handle(wheel);
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 10;
    display.host().input().handle(wheel);
    director.advance(0.3);
    // Exactly one step: the turn over the list counts and the one above it, at design (20, 1004),
    // adds nothing. A negative turn raises the container, which brings lower rows into view.
    EXPECT_EQ(list->getInnerContainerPosition().y, top + engine::ScrollView::WHEEL_STEP);
}

// A resized window shows the frame whole and undistorted between bars, and a click lands where the
// frame shows it: a pillarbox for a wider window, a letterbox for a taller one, none at the frame's
// aspect.
TEST(DesktopInputTest, AResizedWindowLetterboxesTheFrameAndClicksFollowIt) {
    const struct {
        int width, height;
        // The expected rectangle comes from the smaller of the two scales. For 640 x 512 these are
        // 2 and 1, so the frame stays 320 x 512 with (640 - 320) / 2 = 160 pixels on each side;
        // for 160 x 256 both are 0.5 and no bar is left.
        SDL_Rect shown;
    } windows[] = {{640, 512, {160, 0, 320, 512}}, {320, 1024, {0, 256, 320, 512}}, {160, 256, {0, 0, 160, 256}}};
    DisplayHost display({320, 512});
    ASSERT_TRUE(display.ok());
    engine::Director::getInstance().getOpenGLView()->setDesignResolutionSize(640, 1024,
                                                                             engine::ResolutionPolicy::FixedWidth);
    Recorder recorder;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    recorder.attach(scene);
    // A real window, though hidden, because the input takes the current size from the window it is
    // given.
    SDL_Window* window = SDL_CreateWindow("resized", 0, 0, 320, 512, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    engine::DesktopInput& input = display.host().input();
    input.setWindow(window);
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height));
        const SDL_Rect shown = engine::DesktopWindow::letterbox(320, 512, w.width, w.height);
        // SDL_Rect is a C struct without a comparison operator; vectors compare and are printed
        // when they differ.
        EXPECT_EQ(std::vector<int>({shown.x, shown.y, shown.w, shown.h}),
                  std::vector<int>({w.shown.x, w.shown.y, w.shown.w, w.shown.h}));
        SDL_SetWindowSize(window, w.width, w.height);
        // Read back because a resize is a request that the platform may not grant; the clicks
        // below mean nothing at another size.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        ASSERT_EQ(width, w.width);
        recorder.log.clear();
        // The middle of the window and the frame's lower-left quarter point, where a button would sit.
        input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, w.width / 2, w.height / 2));
        input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, w.width / 2, w.height / 2));
        input.handle(
            mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, shown.x + shown.w / 4, shown.y + shown.h * 3 / 4));
        input.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, shown.x + shown.w / 4, shown.y + shown.h * 3 / 4));
        const std::vector<std::string> expected{"began 320 512", "ended 320 512", "began 160 256", "ended 160 256"};
        EXPECT_EQ(recorder.log, expected);
    }
    // The input lets go of the window before it is destroyed, so it never holds a dead pointer.
    input.setWindow(nullptr);
    SDL_DestroyWindow(window);
}
