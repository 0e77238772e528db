#include "ui/UICustomPage.h"

#include "ToolkitFixture.h"

#include "app/Game.h"

#include "engine/core/Button.h"
#include "engine/core/Ease.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Vec2;

// Differs from both built-in durations, 0.4 and 1/3, so a transition that ignored its argument
// would miss the timing checks.
constexpr float kSeconds = 0.3f;

// A page with one button at its rest position, over a scene button at the same place.
struct PageStage {
    // The listeners capture this, so a stage must stay where it was built and not be copied or
    // moved.
    PageStage() {
        fixture.rig().writePng("artworks/btn.png", 100, 50);
        beneath = engine::Button::create("btn.png");
        beneath->setPosition(Game::SCREEN_CENTER);
        beneath->addClickEventListener([this](engine::Ref*) { clicks += "scene "; });
        fixture.scene()->addChild(beneath, 1);

        page = engine::createAutoreleased<UICustomPage>();
        // Creates the nodes that getBaseNode and the other getters hand out, so it has to come
        // before the button is added.
        page->setupBaseNode();
        auto* button = engine::Button::create("btn.png");
        button->addClickEventListener([this](engine::Ref*) { clicks += "page "; });
        page->getBaseNode()->addChild(button);
        page->setPosition(Game::SCREEN_CENTER);
        // Far above the scene button's order of 1, so the page gets the first chance at a touch on
        // their shared spot.
        fixture.scene()->addChild(page, 3010);
    }

    Vec2 containerPosition() const { return page->getContainerNode()->getPosition(); }
    float containerScale() const { return page->getContainerNode()->getScale(); }
    void tapCentre() const {
        fixture.rig().touchDown(Game::SCREEN_CENTER);
        fixture.rig().touchUp(Game::SCREEN_CENTER);
    }

    // Mutable because tapCentre is const while rig() is not.
    mutable ToolkitFixture fixture;
    engine::Button* beneath = nullptr;
    UICustomPage* page = nullptr;
    std::string clicks;
};

// Each test gets a stage of its own, so clicks starts empty and the page starts at rest.
class PageTest : public ::testing::Test, protected PageStage {};

// progress is already eased, so this is a plain straight-line mix: 0 gives from and 1 gives to.
Vec2 between(Vec2 from, Vec2 to, double progress) {
    const auto t = static_cast<float>(progress);
    return from + (to - from) * t;
}

} // namespace

TEST(PageBase, EveryTransitionMovesTheContainerAndBlocksTouchesForExactlyItsLength) {
    // The rig's 640 x 1024 screen.
    const Vec2 rest{320, 512};
    const float w = 640;
    const float h = 1024;
    const Vec2 top{rest.x, 1.5f * h};
    const Vec2 left{-1.5f * w, rest.y};
    const Vec2 right{1.5f * w, rest.y};
    const double easeOut = engine::Ease::exponentialOut().apply(0.5);
    const double easeIn = engine::Ease::in(3).apply(0.5);
    const double backOut = engine::Ease::backOut().apply(0.5);
    const double backIn = 1 - engine::Ease::backIn().apply(0.5);

    struct Case {
        const char* name;
        bool showing; // a show form starts hidden; a hide form starts shown
        std::function<void(UICustomPage&)> run;
        Vec2 start, middle, end;
        float startScale, middleScale, endScale;
        bool visibleAtEnd;
        const char* tapAfter; // who a tap at the centre reaches once the transition is over
    };
    const Case cases[] = {
        {"showFromTop", true, [](UICustomPage& p) { p.showFromTop(kSeconds); }, top, between(top, rest, easeOut), rest,
         1, 1, 1, true, "page "},
        {"showFromLeft", true, [](UICustomPage& p) { p.showFromLeft(kSeconds); }, left, between(left, rest, easeOut),
         rest, 1, 1, 1, true, "page "},
        {"showFromRight", true, [](UICustomPage& p) { p.showFromRight(kSeconds); }, right,
         between(right, rest, easeOut), rest, 1, 1, 1, true, "page "},
        {"hideToTop", false, [](UICustomPage& p) { p.hideToTop(false, kSeconds); }, rest, between(rest, top, easeIn),
         top, 1, 1, 1, false, "scene "},
        {"hideToLeft", false, [](UICustomPage& p) { p.hideToLeft(false, kSeconds); }, rest, between(rest, left, easeIn),
         left, 1, 1, 1, false, "scene "},
        {"hideToRight", false, [](UICustomPage& p) { p.hideToRight(false, kSeconds); }, rest,
         between(rest, right, easeIn), right, 1, 1, 1, false, "scene "},
        {"showByScale", true, [](UICustomPage& p) { p.showByScale(false, kSeconds); }, rest, rest, rest, 0,
         static_cast<float>(backOut), 1, true, "page "},
        {"showByScale fading", true, [](UICustomPage& p) { p.showByScale(true, kSeconds); }, rest, rest, rest, 0,
         static_cast<float>(backOut), 1, true, "page "},
        // Scaled away, it stays visible at scale 0 and takes no touch.
        {"hideByScale", false, [](UICustomPage& p) { p.hideByScale(false, false, kSeconds); }, rest, rest, rest, 1,
         static_cast<float>(backIn), 0, true, "scene "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage stage;
        UICustomPage* page = stage.page;
        if (c.showing) {
            page->hide(false);
        } else {
            page->show();
        }
        stage.fixture.rig().advance(0.05);
        c.run(*page);
        EXPECT_TRUE(page->getDummyButton()->isVisible());
        EXPECT_EQ(page->getBackgroundButton()->isVisible(), c.showing);

        stage.fixture.rig().director().step(0.0);
        EXPECT_EQ(stage.containerPosition(), c.start);
        EXPECT_FLOAT_EQ(stage.containerScale(), c.startScale);
        stage.fixture.rig().director().step(kSeconds / 2);
        EXPECT_NEAR(stage.containerPosition().x, c.middle.x, 0.01);
        EXPECT_NEAR(stage.containerPosition().y, c.middle.y, 0.01);
        EXPECT_NEAR(stage.containerScale(), c.middleScale, 1e-4);
        EXPECT_EQ(page->getPosition(), rest) << "the rest position, not the moving one";

        stage.fixture.rig().director().step(kSeconds / 2 - 0.001);
        stage.tapCentre();
        EXPECT_EQ(stage.clicks, "") << "1 ms before the end";
        stage.fixture.rig().director().step(0.002);
        stage.tapCentre();
        EXPECT_EQ(stage.clicks, c.tapAfter) << "1 ms after the end";

        EXPECT_EQ(stage.containerPosition(), c.end);
        EXPECT_FLOAT_EQ(stage.containerScale(), c.endScale);
        EXPECT_EQ(page->isVisible(), c.visibleAtEnd);
        EXPECT_FALSE(page->getDummyButton()->isVisible());
        if (c.showing) {
            EXPECT_EQ(page->getContainerNode()->getOpacity(), 255);
        }
    }
}

TEST_F(PageTest, ImmediateShowAndHideNeitherAnimateNorBlock) {
    page->hide(false);
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(page->getBackgroundButton()->isVisible());
    // No frame has been stepped since hide, so the tap gets through only if the page let go of
    // touches within the call.
    tapCentre();
    EXPECT_EQ(clicks, "scene ");
    page->show();
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->getDummyButton()->isVisible());
    tapCentre();
    // The string grows across both taps: the first word is from the hidden state, the second from
    // the shown one.
    EXPECT_EQ(clicks, "scene page ");
}

TEST_F(PageTest, AShownPageIsModalEvenWithAnInvisibleBackground) {
    // Opacity is kept in 8 bits, so 256 wraps to 0 and the background becomes fully transparent.
    page->setBgBtnOpacity(256);
    EXPECT_EQ(page->getBackgroundButton()->getOpacity(), 0) << "the low 8 bits";
    page->show();
    // Moved away from the page's own button, so that only the unseen background can stop this tap.
    beneath->setPosition(100, 100);
    fixture.rig().tap({100, 100});
    EXPECT_EQ(clicks, "");
}

TEST_F(PageTest, TheScaleDefaultsAreTheBuiltInDurations) {
    struct Case {
        const char* name;
        std::function<void(UICustomPage&)> run;
        double seconds;
        float endScale;
    };
    const Case cases[] = {
        {"show", [](UICustomPage& p) { p.showByScale(false, UICustomPage::DEFAULT_DURATION); }, 0.4, 1},
        {"hide", [](UICustomPage& p) { p.hideByScale(false, false, UICustomPage::DEFAULT_DURATION); }, 1.0 / 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*page);
        // Stops 0.01 seconds before the end; the 0.02 step below lands 0.01 after it. The hide
        // case runs on the same page, starting from the full scale the show case left.
        fixture.rig().director().step(c.seconds - 0.01);
        EXPECT_NE(containerScale(), c.endScale);
        EXPECT_TRUE(page->getDummyButton()->isVisible()) << "blocked for the built-in length too";
        fixture.rig().director().step(0.02);
        EXPECT_FLOAT_EQ(containerScale(), c.endScale);
        EXPECT_FALSE(page->getDummyButton()->isVisible());
    }
}

TEST_F(PageTest, AScaledAwayPageScalesInAgainFromZero) {
    page->hideByScale(false, false, kSeconds);
    fixture.rig().advance(0.4);
    page->showByScale(false, kSeconds);
    fixture.rig().director().step(0.0);
    // The page begins at the 0 left by the hide, and must still grow to the full scale of 1 rather
    // than to the scale it had when the call was made.
    EXPECT_FLOAT_EQ(containerScale(), 0);
    fixture.rig().advance(0.4);
    EXPECT_FLOAT_EQ(containerScale(), 1);
}

TEST_F(PageTest, SetScaleEnlargesTheContentOnlyAndScaleTransitionsMultiply) {
    page->setScale(2);
    EXPECT_FLOAT_EQ(page->getScale(), 2);
    EXPECT_FLOAT_EQ(page->getBaseNode()->getScale(), 2);
    // The scale lands on the base node alone. The container stays at 1 for the transitions to
    // animate, and the full-screen buttons keep covering exactly the screen instead of doubling.
    EXPECT_FLOAT_EQ(page->getContainerNode()->getScale(), 1);
    EXPECT_FLOAT_EQ(page->getBackgroundButton()->getScaleX(), Game::SCREEN_SIZE.width);
    EXPECT_FLOAT_EQ(page->getDummyButton()->getScaleY(), Game::SCREEN_SIZE.height);
    // The qualified call reads the node's own position, which stays at the origin although the
    // page was placed at the screen centre.
    EXPECT_EQ(page->engine::Node::getPosition(), Vec2(0, 0));
    page->showByScale(false, kSeconds);
    fixture.rig().director().step(kSeconds / 2);
    // With no rotation, the transform's a is the horizontal scale in the world: the base node's 2
    // times whatever the container has reached.
    const float world = page->getBaseNode()->getNodeToWorldTransform().a;
    EXPECT_NEAR(world, 2 * containerScale(), 1e-4);
}

TEST_F(PageTest, ALaterTransitionKeepsTouchesBlockedUntilItsOwnEnd) {
    page->hide(false);
    page->showFromTop(kSeconds);
    fixture.rig().director().step(0.2);
    // The show would end at 0.3, but this hide starts at 0.2 and runs to 0.5. At 0.4 the first end
    // has passed and the block must hold; at 0.51 it must be gone.
    page->hideToTop(false, kSeconds);
    fixture.rig().director().step(0.2);
    EXPECT_TRUE(page->getDummyButton()->isVisible()) << "the first transition's end is not the second's";
    fixture.rig().director().step(0.11);
    EXPECT_FALSE(page->getDummyButton()->isVisible());
    EXPECT_EQ(containerPosition(), Vec2(Game::SCREEN_CENTER.x, 1.5f * Game::SCREEN_SIZE.height));
    EXPECT_FALSE(page->isVisible());
}

TEST_F(PageTest, ARemovedPageGoesOnTheNextStepAndTakesItsUnusedTexturesWithIt) {
    fixture.rig().writePng("artworks/only_page.png", 8, 8);
    fixture.rig().writePng("artworks/shared.png", 8, 8);
    page->getBaseNode()->addChild(engine::Sprite::create("only_page.png"));
    page->getBaseNode()->addChild(engine::Sprite::create("shared.png"));
    // A second user outside the page, so this texture is still needed once the page has gone.
    fixture.scene()->addChild(engine::Sprite::create("shared.png"));
    fixture.rig().step();
    auto& textures = engine::TextureCache::getInstance();
    ASSERT_NE(textures.getTextureForKey("only_page.png"), nullptr);
    const size_t before = textures.getTextureCount();

    page->hide(true);
    EXPECT_EQ(page->getParent(), fixture.scene()) << "not within the call";
    fixture.rig().step();
    // What is left is the button beneath and the shared sprite. The texture of btn.png stays as
    // well, since that button still shows it.
    EXPECT_EQ(fixture.scene()->getChildrenCount(), 2u);
    EXPECT_EQ(textures.getTextureForKey("only_page.png"), nullptr);
    EXPECT_NE(textures.getTextureForKey("shared.png"), nullptr);
    // The page's own picture and its two full-screen backgrounds.
    EXPECT_EQ(textures.getTextureCount(), before - 3);
}

TEST_F(PageTest, APageSlidOutWithRemovalStaysForTheSlideThenGoes) {
    page->show();
    page->hideToTop(true, kSeconds);
    // At 0.29 of 0.3 seconds the page is still a child of the scene. The next step passes the end,
    // and only the scene button remains.
    fixture.rig().director().step(0.29);
    EXPECT_EQ(page->getParent(), fixture.scene());
    fixture.rig().director().step(0.02);
    EXPECT_EQ(fixture.scene()->getChildrenCount(), 1u);
}

TEST(PageBase, APageNeverSetUpIsNotVisible) {
    ToolkitFixture fixture;
    // Without setupBaseNode there are no inner nodes, so isVisible has to answer without them, and
    // it says false.
    UICustomPage* page = engine::createAutoreleased<UICustomPage>();
    EXPECT_FALSE(page->isVisible());
}
