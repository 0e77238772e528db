#include "DisplayHost.h"

#include "app/Game.h"
#include "desktop/ExploreScreens.h"
#include "desktop/Launch.h"
#include "ui/UIPopupPage.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Widget.h"

#include <gtest/gtest.h>

namespace {

bool within(const engine::Node* node, const engine::Node* ancestor) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

// The explorer counts a button in view only where a finger reaches it: once a page comes up over
// the toolkit demo, the demo's buttons under it are out of view and the page's own are in.
TEST(ExploreScreens, AButtonUnderAPageIsOutOfViewAndThePagesOwnAreIn) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    PlayerOptions options;
    options.toolkit = true;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    std::string error;
    ASSERT_TRUE(launch(options, display.host(), error)) << error;
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* demo = director.getRunningScene();
    ASSERT_NE(demo, nullptr);
    director.advance(0.5);
    const size_t demoButtons = ExploreScreens::visibleButtons().size();
    EXPECT_GE(demoButtons, 4U);

    const engine::Vec2 opensAPage{Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y + 200};
    director.getEventDispatcher().touchDown(0, opensAPage);
    director.step();
    director.getEventDispatcher().touchUp(0, opensAPage);
    director.advance(1);
    const UIPopupPage* page = nullptr;
    for (engine::Node* child : demo->getChildren()) {
        page = page != nullptr ? page : dynamic_cast<UIPopupPage*>(child);
    }
    ASSERT_NE(page, nullptr);
    const std::vector<ExploreScreens::VisibleButton> inView = ExploreScreens::visibleButtons();
    ASSERT_FALSE(inView.empty());
    for (const ExploreScreens::VisibleButton& button : inView) {
        EXPECT_TRUE(within(button.button, page)) << button.name << " is under the page";
    }
    director.end();
    Game::destroyInstance();
}
