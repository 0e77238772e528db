// The game scene's buttons and popups while a game is played, and the continue offer at its end.
#include "scenes/GameScene.h"

#include "app/Game.h"
#include "board/FrameNames.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupGameSelectPiecePage.h"
#include "pages/UIPopupShopBuyPiecePage.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "platform/CommonFunction.h"
#include "scenes/HeaderPages.h"
#include "scenes/MenuActions.h"
#include "scenes/SceneSettings.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

#include <algorithm>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "game";
constexpr float kRecipeScale = 0.65f;
constexpr int kRecipeFrameZ = 2000;
// Lower than the frame, so the invisible catcher lies behind the panel picture and the food
// buttons that are its children.
constexpr int kRecipeSwallowZ = 0;
constexpr int kRecipeFoodZ = 2000;

// The number is padded to two digits, so food 7 gives "food_s_07.png".
std::string foodIcon(int food) {
    return FrameNames::format("food_s_%02d.png", food);
}

} // namespace

// --- Shared steps

void GameScene::setRestAnimation(bool enabled) {
    // With no board view the request is dropped, not remembered for a later view.
    if (UIBlockPuzzleNode* view = getBoardView()) {
        view->setEnabledRestAnimation(enabled);
    }
}

// For popups that close by themselves or by a button: they may close after the game has ended, and
// the idle animation must then stay off.
void GameScene::restAnimationOnUnlessOver() {
    if (!gameManager_->isEndGame()) {
        setRestAnimation(true);
    }
}

// The scene takes the page as a child, while the member that tracks it is a plain pointer. Whoever
// closes a page for good also clears that member, because the handlers read null as "not open".
void GameScene::placePage(UICustomPage* page, int zOrder) {
    page->setPosition(Game::SCREEN_CENTER);
    addChild(page, zOrder);
}

// Wraps the two member functions in lambdas bound to this scene. The new dialog replaces whatever
// dialog_ held, and the confirm and cancel handlers are the ones that hide it and set dialog_ back
// to null.
UIDialogNode* GameScene::openDialog(const std::string& textKey, void (GameScene::*confirm)(engine::Ref*),
                                    void (GameScene::*cancel)(engine::Ref*)) {
    dialog_ = UIDialogNode::createDialog([this, confirm](engine::Ref* sender) { (this->*confirm)(sender); },
                                         [this, cancel](engine::Ref* sender) { (this->*cancel)(sender); });
    placePage(dialog_, DIALOG_Z);
    dialog_->setContentTxt(LocaleManager::getInstance().getString(textKey));
    dialog_->showFromTop(SLIDE_SECONDS);
    return dialog_;
}

// White is the neutral tint and brings back the pictures' own colours. The box sides and cover are
// left out; showFinishAnimation fades them in later.
void GameScene::tintBox(bool gray) {
    const engine::Color3B colour = gray ? engine::Color3B::GRAY : engine::Color3B::WHITE;
    background_->setColor(colour);
    cloth_->setColor(colour);
    boxBase_->setColor(colour);
}

// Each page is tested first because any mix of them may be open. Pointers are cleared as the pages
// go, so the buttons that refuse to open a second page work again after a continue.
void GameScene::closePlayPopups() {
    if (dialog_ != nullptr) {
        dialog_->hideToTop(true, SLIDE_SECONDS);
        dialog_ = nullptr;
    }
    if (buyFoodPage_ != nullptr) {
        buyFoodPage_->hide(true);
        buyFoodPage_ = nullptr;
    }
    if (foodSelectPage_ != nullptr) {
        foodSelectPage_->hideToTop(true, SLIDE_SECONDS);
        foodSelectPage_ = nullptr;
    }
    // The panel is hidden and kept, since recipeButtons_ point into it and recipeBtnCallback
    // builds it just once. Its actions are stopped so that a half-finished pop-in does not run on
    // while hidden.
    if (recipePanel_ != nullptr) {
        recipePanel_->stopAllActions();
        recipePanel_->setVisible(false);
    }
    // The recipe panel's full-screen catcher: left up, it would cover the board after a continue.
    dummyButton_->setVisible(tutorialSprite_ != nullptr);
    headerPages_->closeShop();
    if (menuPage_ != nullptr) {
        menuPage_->hideToTop(true, SLIDE_SECONDS);
        menuPage_ = nullptr;
    }
    headerPages_->closeAchievement();
}

// --- Recipe panel and food select

void GameScene::buildRecipePanel() {
    recipePanel_ = engine::Node::create();
    // The panel's origin is the lower left corner of the frame, which is why the frame is placed
    // at half its own size below.
    recipePanel_->setPosition(recipeButton_->getPosition() + engine::Vec2{-45, -20});
    recipePanel_->setVisible(false);
    addChild(recipePanel_, RECIPE_PANEL_Z);
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("frame_recipe.png");
    const engine::Size size = frame->getContentSize();
    frame->setPosition(size.width / 2, size.height / 2);
    recipePanel_->addChild(frame, kRecipeFrameZ);
    // Keeps the top edge on screen: with a screen 1100 high and a frame 300 high, a panel at y 900
    // would end at 1200, so it is lowered to 800.
    if (recipePanel_->getPositionY() + size.height > Game::SCREEN_SIZE.height) {
        recipePanel_->setPositionY(Game::SCREEN_SIZE.height - size.height);
    }
    // A fully transparent button the size of the frame. It takes presses that land between the
    // foods, which would otherwise reach the full-screen catcher behind the panel.
    engine::Button* swallow = engine::Button::create("frame_recipe.png");
    swallow->setPosition(frame->getPosition());
    swallow->setOpacity(0);
    recipePanel_->addChild(swallow, kRecipeSwallowZ);
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    for (int i = 0; i < RECIPE_LEVEL_COUNT; ++i) {
        // Recipe levels count from 1 and the button array from 0, so slot i belongs to level i +
        // 1.
        const int food = pieces_->getCurrPieceIndex(i + 1);
        SmartButton* button =
            SmartButton::create(foodIcon(food), foodIcon(food), FrameNames::format("food_s_dark%02d.png", food),
                                engine::Widget::TextureResType::Plist);
        button->addClickEventListener([this](engine::Ref* sender) { pieceBtnCallback(sender); });
        // The foods zigzag from left to right around the frame's centre: slot 0 at (-225, 65),
        // slot 1 at (-179, 20), slot 2 at (-133, 65).
        button->setPosition(centre + engine::Vec2{46.0f * static_cast<float>(i) - 225, i % 2 == 0 ? 65.0f : 20.0f});
        // The tag carries the level to pieceBtnCallback, which has nothing but the sender to tell
        // the buttons apart.
        button->setTag(i + 1);
        button->setScale(kRecipeScale);
        // Odd slots, the lower row, are drawn one step in front of the upper row where neighbours
        // overlap.
        frame->addChild(button, kRecipeFoodZ + i % 2);
        recipeButtons_[i] = button;
    }
}

void GameScene::recipeBtnCallback(engine::Ref*) {
    playButtonSound();
    // Built at the first press and reused afterwards; later food changes are written into the
    // existing buttons by pieceSelectComfirmBtnCallback.
    if (recipePanel_ == nullptr) {
        buildRecipePanel();
    }
    dummyButton_->setVisible(true);
    recipePanel_->setVisible(true);
    // Starting from zero replays the pop-in at each press; the back easing overshoots full size a
    // little before it settles.
    recipePanel_->setScale(0);
    recipePanel_->runAction(engine::easeBackOut(engine::scaleTo(0.3, 1)));
    // Every level the player has reached can change its food: the food a level shows is always owned.
    const int reached = std::min(gameManager_->getHighestNumLevel(), RECIPE_LEVEL_COUNT);
    for (int i = 0; i < RECIPE_LEVEL_COUNT; ++i) {
        // With a highest level of 3, slots 0 to 2 (levels 1 to 3) can be pressed. The min above
        // keeps the bound inside the array when the player has gone beyond the recipe's last
        // level.
        recipeButtons_[i]->setEnabled(i < reached);
        recipeButtons_[i]->setScale(kRecipeScale);
    }
}

void GameScene::pieceBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    // A second press while the select page is open is ignored, as a new page would overwrite the
    // pointer to the first.
    if (button == nullptr || foodSelectPage_ != nullptr) {
        return;
    }
    setRestAnimation(false);
    foodSelectPage_ = UIPopupGameSelectPiecePage::create(
        button->getTag(), [this](engine::Ref* from) { pieceSelectCloseBtnCallback(from); },
        [this](int food) { pieceSelectLockBtnCallback(food); },
        [this](int food) { pieceSelectComfirmBtnCallback(food); });
    // No page means no close button to turn the idle animation on again, so it is restored here.
    if (foodSelectPage_ == nullptr) {
        restAnimationOnUnlessOver();
        return;
    }
    placePage(foodSelectPage_, FOOD_SELECT_Z);
    foodSelectPage_->showFromTop(SLIDE_SECONDS);
}

// Also called directly with a null sender by the confirm handler, so the sender must stay unused.
void GameScene::pieceSelectCloseBtnCallback(engine::Ref*) {
    if (foodSelectPage_ != nullptr) {
        foodSelectPage_->hideToTop(true, SLIDE_SECONDS);
        foodSelectPage_ = nullptr;
    }
    restAnimationOnUnlessOver();
}

void GameScene::pieceSelectComfirmBtnCallback(int food) {
    const PieceData* data = pieces_->getPieceData(food);
    // The order of the tests matters: the food data and the page are both known to exist before
    // their levels are compared. A food of another level would otherwise be set under the wrong
    // recipe slot.
    if (data == nullptr || foodSelectPage_ == nullptr || data->getLevel() != foodSelectPage_->getLevel()) {
        engine::Log::warn(kTag, "food %d is not one of this recipe level; nothing changes", food);
        pieceSelectCloseBtnCallback(nullptr);
        return;
    }
    const int level = data->getLevel();
    // Choosing the food already in use changes nothing and just closes the page.
    if (food != pieces_->getCurrPieceIndex(level)) {
        pieces_->setSelectedPiece(food, level);
        if (SmartButton* button = getRecipeFoodButton(level)) {
            button->loadTextures(foodIcon(food), foodIcon(food), foodIcon(food), engine::Widget::TextureResType::Plist);
            // The scale is set again after the textures have been swapped, so the new icon keeps
            // the panel's reduced size.
            button->setScale(kRecipeScale);
        }
        // Pieces of this level already on the board change their picture at once, without a
        // restart.
        if (UIBlockPuzzleNode* view = getBoardView()) {
            view->refreshPiece(level, food);
        }
    }
    pieceSelectCloseBtnCallback(nullptr);
}

void GameScene::pieceSelectLockBtnCallback(int food) {
    buyFoodPage_ = UIPopupShopBuyPiecePage::create(
        food, [this](engine::Ref* sender) { shopPieceCloseBtnCallback(sender); },
        [this](int bought) { shopPieceBuyBtnCallback(bought); });
    // When the buy page cannot be made, the select page has not been hidden yet and simply stays
    // in use.
    if (buyFoodPage_ == nullptr) {
        return;
    }
    placePage(buyFoodPage_, BUY_FOOD_Z);
    buyFoodPage_->show();
    // The select page is hidden but its pointer kept, so that shopPieceCloseBtnCallback can bring
    // it back with the same level.
    if (foodSelectPage_ != nullptr) {
        foodSelectPage_->hide(false);
    }
}

void GameScene::shopPieceCloseBtnCallback(engine::Ref*) {
    if (buyFoodPage_ != nullptr) {
        buyFoodPage_->hide(false);
        buyFoodPage_ = nullptr;
    }
    if (foodSelectPage_ != nullptr) {
        foodSelectPage_->show();
    }
}

// Buys the food, then replaces the offer with a second page for the same food. That page is made
// without a buy handler, so it can play the purchase effect and be closed but not buy again.
void GameScene::shopPieceBuyBtnCallback(int food) {
    AudioManager::getInstance().playSfx(PURCHASE_SOUND, false);
    // The purchase comes before the new page and the refresh below, so both are made from the
    // state after it.
    gameManager_->buyItem(PIECE, food);
    if (buyFoodPage_ != nullptr) {
        buyFoodPage_->hide(false);
    }
    buyFoodPage_ =
        UIPopupShopBuyPiecePage::create(food, [this](engine::Ref* sender) { shopPieceCloseBtnCallback(sender); });
    if (buyFoodPage_ != nullptr) {
        placePage(buyFoodPage_, BUY_FOOD_Z);
        buyFoodPage_->show();
        buyFoodPage_->playBuyEffect();
    } else if (foodSelectPage_ != nullptr) {
        foodSelectPage_->show();
    }
    if (foodSelectPage_ != nullptr) {
        foodSelectPage_->refresh();
    }
}

// --- Share, reset, finish

void GameScene::shareBtnCallback(engine::Ref*) {
    playButtonSound();
    // Nothing is hidden for this picture, so no callback is needed to put anything back, unlike
    // the share button of the result page.
    hub_->shareScreenshot(MenuActions::shareText(), nullptr);
}

void GameScene::resetBtnCallback(engine::Ref*) {
    playButtonSound();
    setRestAnimation(false);
    openDialog("TEXT_ASK_RESET", &GameScene::dialogConfirmResetBtnCallback, &GameScene::dialogCancelBtnCallback);
}

void GameScene::dialogConfirmResetBtnCallback(engine::Ref*) {
    if (dialog_ != nullptr) {
        dialog_->hide(false);
        dialog_ = nullptr;
    }
    setRestAnimation(true);
    // The restarted board counts its game overs from zero, so one from before the restart does not
    // count against it.
    gameOverCount_ = 0;
    header_->setScore(0);
    gameManager_->resetBlockPuzzle();
}

void GameScene::finishBtnCallback(engine::Ref*) {
    playButtonSound();
    setRestAnimation(false);
    openDialog("TEXT_ASK_END_GAME", &GameScene::dialogConfirmFinishBtnCallback, &GameScene::dialogCancelBtnCallback);
}

void GameScene::dialogConfirmFinishBtnCallback(engine::Ref*) {
    if (dialog_ != nullptr) {
        dialog_->hide(false);
        dialog_ = nullptr;
    }
    // Written before the status is set, so that whatever answers the END status already sees the
    // count at 1. Giving up thus ends the game through the board's status and not by calling
    // startTopping here.
    gameOverCount_ = 1;
    gameManager_->getBlockPuzzleManager()->setGameStatus(END);
}

void GameScene::dialogCancelBtnCallback(engine::Ref*) {
    if (dialog_ != nullptr) {
        dialog_->hideToTop(true, SLIDE_SECONDS);
        dialog_ = nullptr;
    }
    // The game may have ended while the question was open, hence the conditional form.
    restAnimationOnUnlessOver();
}

// --- Header pages

// From the end of a game to its result page the header slides away under the topping stage, whose
// pages would cover a page opened from it, close button and all.
bool GameScene::headerLeaving() const {
    // False during play, true from startTopping on, and false again once showResultPage has set
    // resultPage_.
    return endOfGameStarted_ && resultPage_ == nullptr;
}

void GameScene::headerMenuBtnCallback(engine::Ref*) {
    if (menuPage_ != nullptr || headerLeaving()) {
        return;
    }
    setRestAnimation(false);
    menuPage_ = UIPopupGameMenuPage::create([this](engine::Ref* sender) { menuCloseBtnCallback(sender); },
                                            [this](engine::Ref* sender) { menuBuyBtnCallback(sender); },
                                            [this](engine::Ref* sender) { menuTopBtnCallback(sender); },
                                            [this](engine::Ref* sender) { menuSoundBtnCallback(sender); });
    // The idle animation was turned off just above and has no other way back if the page is
    // missing.
    if (menuPage_ == nullptr) {
        restAnimationOnUnlessOver();
        return;
    }
    // One layer for the menu and the continue page, 3010, below PAGE_Z at 3015: the shop opened
    // from the menu covers it, and the menu is still there when the shop closes.
    placePage(menuPage_, CONTINUE_PAGE_Z);
    menuPage_->showFromTop(SLIDE_SECONDS);
}

void GameScene::menuCloseBtnCallback(engine::Ref*) {
    if (menuPage_ != nullptr) {
        menuPage_->hideToTop(true, SLIDE_SECONDS);
        menuPage_ = nullptr;
    }
    restAnimationOnUnlessOver();
}

void GameScene::menuBuyBtnCallback(engine::Ref*) {
    openShop(false);
}

// The shop from the menu or the result page; from the result page the header goes too.
void GameScene::openShop(bool fromResult) {
    // The call must stand first in the condition. With fromResult tested first, the menu's shop
    // would not open at all. The header goes only if the shop really opened.
    if (headerPages_->openShop(PAGE_Z) && fromResult) {
        header_->setVisible(false);
    }
}

void GameScene::shopBuyBtnCallback(GameConstant::ItemType type, int index) {
    headerPages_->buy(type, index);
}

void GameScene::shopCloseBtnCallback(engine::Ref*) {
    headerPages_->closeShop();
}

void GameScene::menuTopBtnCallback(engine::Ref* sender) {
    // Leaving from the menu takes the same path as from the result page, so the kept game is
    // forgotten here too.
    gameResultTopBtnCallback(sender);
}

void GameScene::menuSoundBtnCallback(engine::Ref*) {
    MenuActions::toggleSound(GAME_MUSIC);
}

void GameScene::headerAchievementBtnCallback(engine::Ref*) {
    if (headerLeaving()) {
        return;
    }
    // Taken from the header's current layer because that changes: once the result page has raised
    // the header to 3020 the achievement page lands at 3030, in front of the result page at 3015.
    headerPages_->openAchievement(header_->getLocalZOrder() + 10);
}

void GameScene::achievementCloseBtnCallback(engine::Ref*) {
    headerPages_->closeAchievement();
}

void GameScene::achievementReceiveBtnCallback(int index) {
    headerPages_->receiveAchievement(index);
}

// --- Continue offer

void GameScene::offerContinue() {
    setRestAnimation(false);
    // Popups go before the offer appears, since several of them sit on higher layers and would
    // cover it.
    closePlayPopups();
    // A board of sixteen different foods has no arrangement that moves: nothing to continue with.
    if (gameManager_->getBlockPuzzleManager()->canShuffle()) {
        continuePage_ = UIPopupGameOverContinuePage::create(
            [this](engine::Ref* sender) { gameContinueCloseBtnCallback(sender); },
            [this](engine::Ref* sender) { gameContinueConfirmBtnCallback(sender); });
    }
    // Null for either of two reasons: the board cannot be shuffled, or the page could not be
    // created.
    if (continuePage_ == nullptr) {
        // Without a continue page the first game over ends the game, as giving up does.
        gameContinueCloseBtnCallback(nullptr);
        return;
    }
    placePage(continuePage_, CONTINUE_PAGE_Z);
    continuePage_->showFromTop(SLIDE_SECONDS);
}

// Shuffles the board in place. Unlike a reset, the scene leaves the header's score and
// gameOverCount_ as they are, so the next game over is not treated as the first.
void GameScene::gameContinueConfirmBtnCallback(engine::Ref*) {
    if (continuePage_ != nullptr) {
        continuePage_->hideToTop(true, SLIDE_SECONDS);
        continuePage_ = nullptr;
    }
    setRestAnimation(true);
    gameManager_->shuffleBlockPuzzle();
}

void GameScene::gameContinueCloseBtnCallback(engine::Ref*) {
    // The test is needed because offerContinue calls this without a page when there is nothing to
    // offer.
    if (continuePage_ != nullptr) {
        continuePage_->hideToTop(true, SLIDE_SECONDS);
        continuePage_ = nullptr;
    }
    startTopping();
}
