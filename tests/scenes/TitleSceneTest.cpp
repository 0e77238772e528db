/*
 * Plays through the title scene: opening and closing the box view, choosing a box and cloth, the
 * way to the loading scene, the sound switch, a language change, the header's pages and the back
 * key. The fixture launches the app up to the title, and title() then asks for the running scene
 * each time, so it follows a replaced scene. Some steps are real taps; others call the scene's
 * callbacks directly, with a null sender where the sender carries no meaning. Waits between them
 * let one movement end before the next begins.
 */
#include "scenes/TitleScene.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "pages/UIPopupShopPage.h"

#include "scenes/GameFlowSandbox.h"
#include "scenes/LoadingScene.h"

#include "board/UIHeaderNode.h"
#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "model/ShopManager.h"
#include "pages/UIPopupGameSelectPage.h"
#include "services/LanguageCode.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copes with a sprite that has no frame, so a missing picture fails the comparison instead of
// crashing the test.
std::string frameOf(const engine::Sprite* sprite) {
    return sprite->getSpriteFrame() != nullptr ? sprite->getSpriteFrame()->getName() : "";
}

// Matches the end of the texture's key, which may begin with a directory:
// "artworks/Game/game/box/box_side_02.png" shows "Game/game/box/box_side_02.png". The length is
// compared first, because the unsigned subtraction would wrap round for a key shorter than the
// file.
bool showsFile(const engine::Sprite* sprite, const std::string& file) {
    const std::string key = sprite->getTexture() != nullptr ? sprite->getTexture()->getKey() : "";
    return key.size() >= file.size() && key.compare(key.size() - file.size(), file.size(), file) == 0;
}

class TitleSceneTest : public ::testing::Test {
protected:
    void SetUp() override { flow.launchToTitle(); }
    // Looked up anew on each call and null while another kind of scene runs, so do not expect the
    // same pointer after a scene change.
    TitleScene* title() { return flow.running<TitleScene>(); }

    GameFlowSandbox flow;
};

TEST_F(TitleSceneTest, ATapOpensTheBoxViewAndTheSelectPageAndClosingComesBackAfterSevenTenths) {
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(title()->getTitleGroup()->isVisible());
    EXPECT_FALSE(title()->getDummyButton()->isVisible());
    EXPECT_EQ(flow.logged("bridge.showAdmobBanner"), std::vector<std::string>{"bridge.showAdmobBanner(0)"});
    // Kept as the reference: the header has to rise by HEADER_RISE from here and return to it.
    const float headerY = title()->getHeader()->getPositionY();

    flow.rig().tap({100, 300});
    EXPECT_FALSE(title()->getTitleGroup()->isVisible());
    EXPECT_TRUE(title()->getDummyButton()->isVisible());
    EXPECT_EQ(title()->getGameSelectPage(), nullptr) << "the page waits for the box to rise";
    flow.rig().advance(0.45);
    UIPopupGameSelectPage* page = title()->getGameSelectPage();
    ASSERT_NE(page, nullptr);
    // Brings the time since the tap to 0.8 s, when header, box and cloth are expected to be at
    // rest.
    flow.rig().advance(0.35);
    EXPECT_NEAR(title()->getHeader()->getPositionY(), headerY + TitleScene::HEADER_RISE, 0.01);
    EXPECT_EQ(title()->getBoxGroup()->getOpacity(), 255);
    EXPECT_NEAR(title()->getCloth()->getPositionY(), 0, 0.01) << "the cloth has risen into view";

    flow.tapNode(page->getBaseNode()->getChildByName("close"));
    // The checks at 0.65 s and 0.75 s enclose the 0.7 s after which the title comes back.
    flow.rig().advance(0.65);
    EXPECT_FALSE(title()->getTitleGroup()->isVisible());
    flow.rig().advance(0.1);
    EXPECT_TRUE(title()->getTitleGroup()->isVisible());
    EXPECT_FALSE(title()->getDummyButton()->isVisible());
    EXPECT_NEAR(title()->getHeader()->getPositionY(), headerY, 0.01);
    EXPECT_EQ(title()->getBoxGroup()->getOpacity(), 0);
    EXPECT_EQ(flow.rig().findByName("gameSelect"), nullptr) << "the closed page has gone";
}

// The tap area is stretched to the screen; a press must not leave it square.
TEST_F(TitleSceneTest, PressingTheFullScreenStartButtonKeepsItsShape) {
    SmartButton* start = title()->getStartButton();
    const float scaleX = start->getScaleX();
    const float scaleY = start->getScaleY();
    // If both scales were equal, a button that copied one axis to the other would pass unnoticed.
    ASSERT_NE(scaleX, scaleY);
    flow.rig().touchDown({320, 300});
    // A frame has to run before the press shows in the scale, and another after the release before
    // it is restored.
    flow.rig().step();
    EXPECT_LT(start->getScaleX(), scaleX);
    flow.rig().touchUp({320, 300});
    flow.rig().step();
    EXPECT_FLOAT_EQ(start->getScaleX(), scaleX);
    EXPECT_FLOAT_EQ(start->getScaleY(), scaleY);
}

TEST_F(TitleSceneTest, ChoosingABoxAndAClothChangesThePicturesAtOnceAndANewTitleStartsWithThem) {
    // Both items are bought first, so that the choices below are of things the player owns.
    flow.game().getShopManager()->buyItem(GameConstant::LUNCH_BOX, 2);
    flow.game().getShopManager()->buyItem(GameConstant::LUNCH_MAT, 3);
    title()->gameSelectBoxBtnCallback(2);
    title()->gameSelectMatBtnCallback(3);
    EXPECT_EQ(frameOf(title()->getBoxBase()), "box_base_02.png");
    EXPECT_EQ(frameOf(title()->getBoxCover()), "box_cover_02.png");
    // The box sides are textures loaded from their own files, not frames of a sheet, so they are
    // compared by file and not by frame name.
    EXPECT_TRUE(showsFile(title()->getBoxSide(), "Game/game/box/box_side_02.png"));
    EXPECT_TRUE(showsFile(title()->getBoxSideBack(), "Game/game/box/box_side_02_back.png"));
    EXPECT_EQ(frameOf(title()->getCloth()), "cloth_03.png");
    EXPECT_EQ(flow.game().getSelectedLunchBoxIndex(), 2);
    EXPECT_EQ(flow.game().getSelectedLunchMatIndex(), 3);

    // A second title knows nothing of the first one's sprites, so the pictures it shows must come
    // from the selection kept by the game. The step lets the director carry out the change.
    flow.rig().director().replaceScene(TitleScene::create());
    flow.rig().step();
    EXPECT_EQ(frameOf(title()->getBoxBase()), "box_base_02.png");
    EXPECT_EQ(frameOf(title()->getCloth()), "cloth_03.png");
}

TEST_F(TitleSceneTest, PlayGoesToTheLoadingSceneInAFade) {
    title()->gameSelectPlayBtnCallback(nullptr);
    flow.rig().step();
    EXPECT_TRUE(flow.rig().director().isInTransition());
    flow.rig().advance(0.35);
    EXPECT_NE(flow.running<LoadingScene>(), nullptr);
}

TEST_F(TitleSceneTest, TurningTheSoundBackOnRestartsTheTitleMusic) {
    // The callback is a toggle: the first call switches the sound off, the second on again.
    title()->menuSoundBtnCallback(nullptr);
    EXPECT_FALSE(AudioManager::getInstance().getAudio());
    title()->menuSoundBtnCallback(nullptr);
    EXPECT_TRUE(AudioManager::getInstance().getAudio());
    // Stops the test before back() would be called on an empty list, which is undefined.
    ASSERT_FALSE(flow.sounds().playedFiles().empty());
    EXPECT_EQ(flow.sounds().playedFiles().back(), TitleScene::MUSIC);
}

TEST_F(TitleSceneTest, ALanguageChangeRebuildsTheTitleAtOnceInTheNewLanguage) {
    // Kept for comparing addresses. Once the scene has been replaced it must not be dereferenced.
    TitleScene* before = title();
    // The language changes first; the callback then decides from its sender alone whether to
    // rebuild the title.
    LocaleManager::getInstance().setLanguage(JAPANESE);
    before->langSelectChangeCallback(nullptr);
    flow.rig().step();
    EXPECT_EQ(title(), before) << "a null sender only closes the page";

    // Any sender that is not null reports a change, so the scene itself will do.
    before->langSelectChangeCallback(before);
    flow.rig().step();
    ASSERT_NE(title(), nullptr);
    EXPECT_NE(title(), before);
    EXPECT_FALSE(flow.rig().director().isInTransition()) << "no fade";
    // The rebuild has to reach the model too: the piece names must be texts of the new language,
    // not those loaded at launch.
    EXPECT_EQ(flow.game().getPieceManager()->getPieceData(0)->getName(),
              LocaleManager::getInstance().getString("PIECE_INFORM", std::vector<int>{0, 0}));
}

TEST_F(TitleSceneTest, TheHeaderOpensTheMenuWhoseLanguageEntryOpensTheLanguagePageAndTheAchievements) {
    flow.rig().advance(1.0);
    flow.tapNode(title()->getHeader()->getMenuButton());
    ASSERT_NE(title()->getMenuPage(), nullptr);
    EXPECT_EQ(title()->getMenuPage()->getLocalZOrder(), TitleScene::PAGE_Z);
    // The menu is still open here, and the language page comes up over it in the layer the shop
    // uses.
    title()->menuLangBtnCallback(nullptr);
    ASSERT_NE(title()->getLangSelectPage(), nullptr);
    EXPECT_EQ(title()->getLangSelectPage()->getLocalZOrder(), TitleScene::SHOP_Z);
    title()->langSelectChangeCallback(nullptr);
    EXPECT_EQ(title()->getLangSelectPage(), nullptr) << "an unchanged language only closes the page";
    title()->menuCloseBtnCallback(nullptr);
    EXPECT_EQ(title()->getMenuPage(), nullptr);
    // The page pointer is cleared at once, but the menu needs this time to leave before the header
    // behind it is tapped.
    flow.rig().advance(0.4);

    flow.tapNode(title()->getHeader()->getAchievementButton());
    ASSERT_NE(title()->getAchievementPage(), nullptr);
    title()->achievementCloseBtnCallback(nullptr);
    EXPECT_EQ(title()->getAchievementPage(), nullptr);
}

TEST_F(TitleSceneTest, TheBackKeyClosesTheWebViewOrAsksForTheOtherAd) {
    // The flag is set once and not reset by the test: the first back key hides the web view and
    // asks for nothing, and only with the view gone does the second one ask for the dialog.
    flow.bridge.webViewVisible = true;
    flow.rig().pressKey(engine::KeyCode::Back);
    EXPECT_EQ(flow.logged("bridge.hideWebView").size(), 1u);
    EXPECT_TRUE(flow.logged("bridge.showAIDDialog").empty());
    flow.rig().pressKey(engine::KeyCode::Back);
    EXPECT_EQ(flow.logged("bridge.showAIDDialog").size(), 1u);
    flow.rig().pressKey(engine::KeyCode::Enter);
    // The count stays at 1, so Enter has asked for nothing.
    EXPECT_EQ(flow.logged("bridge.showAIDDialog").size(), 1u) << "only the back key";
    EXPECT_NE(title(), nullptr);
}

} // namespace

// Stands after the unnamed namespace but can still use the fixture, whose name stays visible to
// the end of the file.
TEST_F(TitleSceneTest, AShopPurchaseFromTheMenuShowsAtOnceInTheShopAndInTheMenuAfterIt) {
    // Makes the balance exactly 1500, so the box at 1000 leaves the 500 expected twice below.
    flow.game().addCoin(1500 - flow.game().getCoin());
    flow.rig().advance(1.0);
    flow.tapNode(title()->getHeader()->getMenuButton());
    flow.rig().advance(0.4);
    ASSERT_NE(title()->getMenuPage(), nullptr);
    // The search is limited to the menu page, so a node of the same name elsewhere in the scene
    // cannot be tapped by mistake.
    flow.tapNode(flow.rig().findByName("shop", title()->getMenuPage()));
    flow.rig().advance(0.4);
    UIPopupShopPage* shop = title()->getShopPage();
    ASSERT_NE(shop, nullptr);
    flow.tapNode(shop->getBuyButton(GameConstant::LUNCH_BOX, 1));
    flow.rig().advance(0.35);
    ASSERT_NE(shop->getDialog(), nullptr);
    flow.tapNode(shop->getDialog()->getConfirmButton());
    EXPECT_TRUE(flow.game().getShopManager()->hasBoughtLunchBox(1));
    EXPECT_EQ(shop->getPointLabel()->getString(), "500pt");
    EXPECT_EQ(shop->getBuyButton(GameConstant::LUNCH_BOX, 1), nullptr) << "the row shows it bought";

    // Closing the shop uncovers the menu that was open beneath it, whose point label was made
    // before the purchase and has to show the new balance.
    title()->shopCloseBtnCallback(nullptr);
    const auto* points = dynamic_cast<const engine::Label*>(flow.rig().findByName("points", title()->getMenuPage()));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getString(), "500pt");
}
