/*
 * Launches the player's toolkit demo on a test host and works it by touch, as a user would. Each
 * test taps a button at its offset from the screen centre, lets the director run on for a while
 * and looks for the page that opened among the demo's children. Touches go through the director's
 * event dispatcher, and time passes only when a test steps or advances the director.
 */
#include "DisplayHost.h"

#include "app/Game.h"
#include "desktop/Launch.h"
#include "desktop/ToolkitDemoScene.h"
#include "desktop/ZoomAndMarkupPage.h"
#include "ui/SmartScrollView.h"
#include "ui/SmartText.h"
#include "ui/UIDialogNode.h"
#include "ui/UIPopupPage.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

// kobaru-desktop --toolkit launched on a headless host: the demo is the app's first scene.
class ToolkitDemoTest : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so the tests can use demo_
    // without checking it. The half second at the end lets the scene settle before the first tap.
    void SetUp() override {
        ASSERT_TRUE(display_.ok());
        PlayerOptions options;
        options.toolkit = true;
        options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
        std::string error;
        ASSERT_TRUE(launch(options, display_.host(), error)) << error;
        demo_ = dynamic_cast<ToolkitDemoScene*>(director_.getRunningScene());
        ASSERT_NE(demo_, nullptr);
        director_.advance(0.5);
    }

    // The director and the game outlast a single test, so both are ended here, while display_
    // still exists.
    void TearDown() override {
        director_.end();
        Game::destroyInstance();
    }

    // The step between press and release gives the press a frame of its own; settle is the time in
    // seconds for whatever the tap opens.
    void tap(engine::Vec2 point, float settle) {
        director_.getEventDispatcher().touchDown(0, point);
        director_.step();
        director_.getEventDispatcher().touchUp(0, point);
        director_.advance(settle);
    }

    DisplayHost display_;
    engine::Director& director_ = engine::Director::getInstance();
    ToolkitDemoScene* demo_ = nullptr;
};

// Its buttons open what they say.
TEST_F(ToolkitDemoTest, TheDemoLaunchesAsTheFirstSceneAndItsButtonsOpenAPopupAndADialog) {
    ASSERT_NE(demo_->getHeader(), nullptr);
    // The argument only carries a type: callers pass a null pointer, which is never read. Only
    // direct children are counted.
    auto countOf = [this](auto* kind) {
        int count = 0;
        for (engine::Node* child : demo_->getChildren()) {
            count += dynamic_cast<decltype(kind)>(child) != nullptr ? 1 : 0;
        }
        return count;
    };
    const engine::Vec2 centre = Game::SCREEN_CENTER;
    tap({centre.x, centre.y + 30}, 0.4);
    EXPECT_EQ(countOf(static_cast<UIDialogNode*>(nullptr)), 1);
    // The dialog has to go before the second tap, which is meant for a button of the demo itself.
    for (engine::Node* child : demo_->getChildren()) {
        if (dynamic_cast<UIDialogNode*>(child) != nullptr) {
            child->removeFromParent();
            // Removing a child changes the list being walked, so the loop must not go on.
            break;
        }
    }
    tap({centre.x, centre.y + 200}, 0.4);
    EXPECT_EQ(countOf(static_cast<UIPopupPage*>(nullptr)), 1);
}

// The fourth button opens the zooming grid: a drag moves it, two fingers zoom it, and its texts show
// their spans in colour.
TEST_F(ToolkitDemoTest, TheZoomPageDragsAndPinchesItsGridAndColoursItsSpans) {
    tap({Game::SCREEN_CENTER.x, Game::SCREEN_CENTER.y - 290}, 0.5);
    engine::EventDispatcher& touches = director_.getEventDispatcher();

    ZoomAndMarkupPage* page = nullptr;
    for (engine::Node* child : demo_->getChildren()) {
        page = page != nullptr ? page : dynamic_cast<ZoomAndMarkupPage*>(child);
    }
    ASSERT_NE(page, nullptr);
    SmartScrollView* view = page->getScrollView();
    ASSERT_NE(view, nullptr);
    // A point given in the view's own coordinates, turned into the world coordinates that touches
    // use.
    const engine::Vec2 centre = view->convertToWorldSpace({260, 200});
    const engine::Vec2 before = view->getContentOffset();
    touches.touchDown(0, centre);
    for (int i = 1; i <= 5; ++i) {
        touches.touchMove(0, centre + engine::Vec2{10.0f * i, -10.0f * i});
        director_.step();
    }
    touches.touchUp(0, centre + engine::Vec2{50, -50});
    director_.advance(1);
    EXPECT_GT(view->getContentOffset().x, before.x);

    // The fingers start 40 apart and end 120 apart. The test asks only for a scale above 1, not
    // for the full factor of 3.
    touches.touchDown(0, centre + engine::Vec2{20, 0});
    touches.touchDown(1, centre - engine::Vec2{20, 0});
    touches.touchMove(0, centre + engine::Vec2{60, 0});
    touches.touchMove(1, centre - engine::Vec2{60, 0});
    touches.touchUp(1, centre - engine::Vec2{60, 0});
    touches.touchUp(0, centre + engine::Vec2{60, 0});
    EXPECT_GT(view->getZoomScale(), 1.0f);
    director_.advance(1);

    ASSERT_FALSE(page->getTexts().empty());
    SmartText* points = page->getTexts().front();
    EXPECT_EQ(points->getString(), "Get 500 points and 3 hearts");
    // The text holds no markup any more, so letters count from the visible string: 0 to 3 are "Get
    // " and 4 is the 5 of 500, the first coloured one.
    EXPECT_EQ(points->getLetter(4)->getColor(), engine::Color3B(230, 60, 40));
    EXPECT_NE(points->getLetter(0)->getColor(), engine::Color3B(230, 60, 40));
}
