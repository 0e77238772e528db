/*
 * Plays the game from launch to the loading scene, once in English and once in Japanese, saving a
 * screenshot of each screen it passes. On the title, game select and loading screens it also
 * checks that buttons lie inside the screen and change the picture. The path is in
 * runThroughTheScreens: start launches the game, the director's advance moves its clock on,
 * tapNode opens the next screen, and shoot and expectDrawnInside examine it. Each screen is
 * reached from the one before, so the steps cannot be reordered.
 */
#include "DisplayHost.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/Launch.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupShopPage.h"
#include "scenes/LoadingScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "services/LanguageCode.h"
#include "ui/SmartButton.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class GameScreens : public ::testing::Test {
protected:
    engine::Director& director() { return engine::Director::getInstance(); }
    // Null when no scene runs and also when the running scene is of another type, so a null check
    // tests which screen is up.
    template <typename T> T* running() { return dynamic_cast<T*>(director().getRunningScene()); }

    bool start(int language) {
        // Set before launch, so that whatever reads the device language while the game starts
        // already gets the test's language.
        AppEnvironment::setDeviceLanguageSource([language] { return language; });
        PlayerOptions options;
        options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
        options.writablePath = display.tempDir();
        std::string error;
        const bool launched = launch(options, display.host(), error);
        EXPECT_TRUE(launched) << error;
        return launched;
    }
    // Taps the node's centre, converted to world space so that it holds wherever the parents place
    // the node. A frame passes between press and release, and another after it, so the game
    // handles each in its own step.
    void tapNode(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 point = node->convertToWorldSpace({size.width / 2, size.height / 2});
        director().getEventDispatcher().touchDown(0, point);
        director().step();
        director().getEventDispatcher().touchUp(0, point);
        director().step();
    }
    void shoot(const std::string& name) {
        const std::string path = display.tempDir() + name + ".png";
        display.host().screenshot(path);
        // The file is looked for only after one more step, which gives the host a frame to draw
        // and save.
        director().step();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    DisplayHost::Rgba pixelAt(const std::vector<uint8_t>& rgba, engine::Vec2 design) {
        // Callers give design coordinates, while the picture read back is measured in window
        // pixels; fractions of a pixel are cut off.
        const engine::Vec2 window = director().getOpenGLView()->designToWindow(design);
        return display.pixel(rgba, static_cast<int>(window.x), static_cast<int>(window.y));
    }
    // The button lies inside the screen and its picture changes the pixels under its centre.
    void expectDrawnInside(engine::Node* button, const char* what) {
        const engine::Size size = button->getContentSize();
        const engine::Vec2 low = button->convertToWorldSpace({0, 0});
        const engine::Vec2 high = button->convertToWorldSpace({size.width, size.height});
        const engine::Size screen = Game::SCREEN_SIZE;
        EXPECT_GE(low.x, 0) << what;
        EXPECT_GE(low.y, 0) << what;
        EXPECT_LE(high.x, screen.width) << what;
        EXPECT_LE(high.y, screen.height) << what;
        const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
        // Visibility shows in the pixels only after the next draw, so a step comes before each
        // reading. The two readings must differ in red, green or blue.
        director().step();
        const DisplayHost::Rgba shown = pixelAt(display.pixels(), centre);
        button->setVisible(false);
        director().step();
        const DisplayHost::Rgba hidden = pixelAt(display.pixels(), centre);
        // The button is shown again because the caller may tap it next.
        button->setVisible(true);
        director().step();
        EXPECT_TRUE(shown.r != hidden.r || shown.g != hidden.g || shown.b != hidden.b) << what << " is not drawn";
    }

    void runThroughTheScreens(int language, const std::string& suffix) {
        ASSERT_TRUE(start(language));
        director().advance(1.0);
        ASSERT_NE(running<SplashScene>(), nullptr);
        shoot("splash-" + suffix);

        director().advance(2.5);
        TitleScene* title = running<TitleScene>();
        ASSERT_NE(title, nullptr);
        shoot("title-" + suffix);
        expectDrawnInside(title->getHeader()->getMenuButton(), "the menu button");
        expectDrawnInside(title->getHeader()->getAchievementButton(), "the achievement button");

        tapNode(title->getStartButton());
        director().advance(0.8);
        UIPopupGameSelectPage* select = title->getGameSelectPage();
        ASSERT_NE(select, nullptr);
        shoot("game-select-" + suffix);
        expectDrawnInside(select->getStartButton(), "the start button");
        expectDrawnInside(select->getShopButton(), "the shop button");

        tapNode(select->getShopButton());
        director().advance(0.4);
        ASSERT_NE(title->getShopPage(), nullptr);
        shoot("shop-" + suffix);
        // The shop is closed before the select page, opened earlier and still held in select, is
        // used again.
        tapNode(title->getShopPage()->getBaseNode()->getChildByName("close"));
        director().advance(0.4);

        tapNode(select->getStartButton());
        director().advance(7.5);
        // From here on title and select are not touched, because another scene now runs.
        LoadingScene* loading = running<LoadingScene>();
        ASSERT_NE(loading, nullptr);
        shoot("loading-" + suffix);
        expectDrawnInside(loading->getStartButton(), "the loading start button");
        // The step after end lets the director finish before the Game instance is destroyed, so
        // the next language starts with a new one.
        director().end();
        director().step();
        Game::destroyInstance();
    }

    DisplayHost display;
};

TEST_F(GameScreens, EnglishScreensAreDrawnWithTheirButtonsInsideTheScreen) {
    ASSERT_TRUE(display.ok());
    runThroughTheScreens(ENGLISH, "en");
}

TEST_F(GameScreens, JapaneseScreensAreDrawnWithTheirButtonsInsideTheScreen) {
    ASSERT_TRUE(display.ok());
    runThroughTheScreens(JAPANESE, "ja");
}

} // namespace
