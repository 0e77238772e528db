/*
 * Starts the game scene with its tutorial already recorded as done, lets the opening and the
 * banners pass, then compares node positions with fixed coordinates. The cloth and header are read
 * as they stand; the menu is then opened by a tap and the shop through the scene's own callback,
 * and each is given time to come to rest before it is measured. The steps build on one running
 * scene, so their order matters.
 */
#include "scenes/GameSceneRig.h"

#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupShopPage.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

using GameConstant::ItemType;

// Where the game screen's fixed parts stand once its opening is over: nothing else checks them, and a
// lost position leaves a part half off the screen with every flow still working.
TEST(ScreenLayout, TheGameScreensClothHeaderMenuAndShopStandWhereTheyBelong) {
    GameSceneRig game;
    // Saved before start(), so the scene finds the tutorial done from its first frame.
    DataManager::getInstance().saveData(GameScene::TUTORIAL_DONE_KEY, true, true);
    GameScene* scene = game.start();
    game.settle();
    game.waitForBanners();
    const engine::Vec2 centre = Game::SCREEN_CENTER;
    const engine::Size screen = Game::SCREEN_SIZE;

    EXPECT_EQ(scene->getCloth()->getPosition(), engine::Vec2(centre.x, 0));
    EXPECT_EQ(scene->getCloth()->getAnchorPoint(), engine::Vec2(0.5f, 0));
    UIHeaderNode* header = scene->getHeader();
    // Half the header's own height below the top edge, so the expected y follows the content size.
    EXPECT_EQ(header->getPosition(), engine::Vec2(centre.x, screen.height - header->getContentSize().height / 2));
    struct Placed {
        const char* name;
        engine::Vec2 position;
    };
    // Relative to the head line at (0, -25).
    for (const Placed& part : {Placed{"menu", {-250, -15}}, Placed{"achievement", {250, -5}}}) {
        const engine::Node* node = header->getChildByName(part.name);
        ASSERT_NE(node, nullptr) << part.name;
        EXPECT_EQ(node->getPosition(), part.position) << part.name;
    }

    game.tapNode(header->getMenuButton());
    game.rig().advance(0.4);
    UIPopupGameMenuPage* menu = scene->getMenuPage();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), centre);
    const engine::Node* title = game.rig().findByName("title", menu);
    ASSERT_NE(title, nullptr);
    // Relative to the title's parent, not to the screen.
    EXPECT_EQ(title->getPosition(), engine::Vec2(-100, 200));

    scene->menuBuyBtnCallback(nullptr);
    game.rig().advance(0.4);
    UIPopupShopPage* shop = scene->getShopPage();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getPosition(), centre);
    const std::pair<ItemType, engine::Vec2> tabs[] = {{GameConstant::LUNCH_BOX, {-70, 280}},
                                                      {GameConstant::LUNCH_MAT, {25, 280}},
                                                      {GameConstant::TOPPING, {120, 280}},
                                                      {GameConstant::PIECE, {215, 280}}};
    for (const auto& [tab, position] : tabs) {
        EXPECT_EQ(shop->getTabButton(tab)->getPosition(), position) << "tab " << tab;
    }
    // The food tab stands at (215, 280): 215 + 30 = 245 and 280 - 88 = 192. Moving that tab means
    // moving this label too.
    EXPECT_EQ(shop->getPointLabel()->getPosition(), engine::Vec2(245, 192)) << "the food tab + (30, -88)";
}
