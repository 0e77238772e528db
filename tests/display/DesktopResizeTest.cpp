#include "DisplayHost.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "app/ScreenMetrics.h"
#include "desktop/Launch.h"
#include "desktop/standin/StandInOverlay.h"
#include "pages/UIPopupGameSelectPage.h"
#include "scenes/LoadingScene.h"
#include "scenes/TitleScene.h"
#include "services/LanguageCode.h"
#include "ui/SmartButton.h"

#include "engine/core/Director.h"
#include "engine/desktop/DesktopInput.h"

#include "support/LetterboxPoints.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr engine::Size kPortrait{360, 640};
constexpr engine::Size kLandscape{640, 480};

SDL_Event mouseButton(Uint32 type, engine::Vec2 pixel) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(pixel.x);
    event.button.y = static_cast<int>(pixel.y);
    return event;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The game launched in a window (resized on the title when asked), the title's start and play buttons
// clicked where they show, and the loading screen as drawn 7.5 s later.
Picture loadingScreen(engine::Size launchFrame, std::optional<engine::Size> resizedTo) {
    DisplayHost display(launchFrame);
    EXPECT_TRUE(display.ok());
    engine::Director& director = engine::Director::getInstance();
    AppEnvironment::setDeviceLanguageSource([] { return ENGLISH; });
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    options.writablePath = display.tempDir();
    std::string error;
    EXPECT_TRUE(launch(options, display.host(), error)) << error;
    director.advance(3.5);
    auto* title = dynamic_cast<TitleScene*>(director.getRunningScene());
    if (title == nullptr) {
        ADD_FAILURE() << "no title";
        return {};
    }
    // The player's window, one window pixel to a frame pixel; its clicks come through it.
    SDL_Window* window =
        SDL_CreateWindow("player", 0, 0, static_cast<int>(launchFrame.width), static_cast<int>(launchFrame.height),
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    EXPECT_NE(window, nullptr) << SDL_GetError();
    display.host().input().setWindow(window);
    const engine::Size layout = Game::SCREEN_SIZE;
    engine::Size frame = launchFrame;
    if (resizedTo) {
        frame = *resizedTo;
        SDL_SetWindowSize(window, static_cast<int>(frame.width), static_cast<int>(frame.height));
        // What the host does when its window's size changes.
        display.host().resizeFrame(frame);
        director.step();
        const float scale = std::min(frame.width / layout.width, frame.height / layout.height);
        EXPECT_EQ(Game::SCREEN_SIZE, layout) << "the title keeps its layout";
        EXPECT_EQ(display.host().canvas().width(), std::lround(layout.width * scale)) << "the whole title, undistorted";
        EXPECT_EQ(display.host().canvas().height(), std::lround(layout.height * scale));
    }
    const auto click = [&](const engine::Node& node) {
        const engine::Vec2 pixel = shownAt(centreOf(node), layout, frame);
        display.host().input().handle(mouseButton(SDL_MOUSEBUTTONDOWN, pixel));
        director.step();
        display.host().input().handle(mouseButton(SDL_MOUSEBUTTONUP, pixel));
        director.step();
    };
    click(*title->getStartButton());
    director.advance(0.8);
    UIPopupGameSelectPage* select = title->getGameSelectPage();
    if (select == nullptr) {
        ADD_FAILURE() << "the start button was missed";
        return {};
    }
    click(*select->getStartButton());
    director.advance(7.5);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director.getRunningScene()), nullptr) << "the play button was missed";
    EXPECT_EQ(Game::SCREEN_SIZE, ScreenMetrics::forFrame(frame).screenSize);
    // The ad banners are the Java side's views, placed once at start-up; the screen is the game's own.
    for (engine::Node* child : director.getRunningScene()->getChildren()) {
        child->setVisible(child->getLocalZOrder() != StandInOverlay::Z_ORDER);
    }
    director.step();
    Picture picture{display.host().canvas().width(), display.host().canvas().height(), display.pixels()};
    display.host().input().setWindow(nullptr);
    SDL_DestroyWindow(window);
    director.end();
    director.step();
    Game::destroyInstance();
    return picture;
}

} // namespace

// A window turned from portrait to landscape on the title: the title shows whole between bars and its
// buttons answer where they show; the next screen fills the new frame exactly as a launch there does.
TEST(DesktopResize, TheRunningScreenStaysWholeAndTheNextIsLaidOutForTheNewWindow) {
    const Picture fresh = loadingScreen(kLandscape, std::nullopt);
    const Picture resized = loadingScreen(kPortrait, kLandscape);
    EXPECT_EQ(resized.width, static_cast<int>(kLandscape.width));
    EXPECT_EQ(resized.height, static_cast<int>(kLandscape.height));
    EXPECT_TRUE(resized.rgba == fresh.rgba) << "the loading screen differs from a launch in the new frame";
}
