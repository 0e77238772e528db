#include "DisplayHost.h"

#include "app/Game.h"
#include "desktop/Launch.h"
#include "desktop/ToolkitDemoScene.h"
#include "ui/UIDialogNode.h"
#include "ui/UIPopupPage.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

// kobaru-desktop --toolkit: the demo is the app's first scene and its buttons open what they say.
TEST(ToolkitDemoTest, TheDemoLaunchesAsTheFirstSceneAndItsButtonsOpenAPopupAndADialog) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options;
    options.toolkit = true;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    std::string error;
    ASSERT_TRUE(launch(options, display.host(), error)) << error;
    engine::Director& director = engine::Director::getInstance();
    auto* demo = dynamic_cast<ToolkitDemoScene*>(director.getRunningScene());
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->getHeader(), nullptr);
    director.advance(0.5);

    auto tap = [&director](engine::Vec2 point) {
        director.getEventDispatcher().touchDown(0, point);
        director.step();
        director.getEventDispatcher().touchUp(0, point);
        director.advance(0.4);
    };
    auto countOf = [demo](auto* kind) {
        int count = 0;
        for (engine::Node* child : demo->getChildren()) {
            count += dynamic_cast<decltype(kind)>(child) != nullptr ? 1 : 0;
        }
        return count;
    };
    const engine::Vec2 centre = Game::SCREEN_CENTER;
    tap({centre.x, centre.y + 30});
    EXPECT_EQ(countOf(static_cast<UIDialogNode*>(nullptr)), 1);
    for (engine::Node* child : demo->getChildren()) {
        if (dynamic_cast<UIDialogNode*>(child) != nullptr) {
            child->removeFromParent();
            break;
        }
    }
    tap({centre.x, centre.y + 200});
    EXPECT_EQ(countOf(static_cast<UIPopupPage*>(nullptr)), 1);
    director.end();
    Game::destroyInstance();
}
