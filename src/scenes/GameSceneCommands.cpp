// The game scene's buttons and popups, the topping stage, the finish animation and the result flow.
#include "scenes/GameScene.h"

#include "app/Game.h"
#include "app/ShellServices.h"
#include "board/FrameNames.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "model/GameRandom.h"
#include "pages/PageSlots.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupGameSelectPiecePage.h"
#include "pages/UIPopupShopPage.h"
#include "pages/UIPopupToppingPage.h"
#include "platform/CommonFunction.h"
#include "scenes/SceneFlow.h"
#include "scenes/SceneSettings.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "game";
constexpr float kRecipeScale = 0.65f;
constexpr int kRecipeFrameZ = 2000;
constexpr int kRecipeSwallowZ = 0;
constexpr int kRecipeFoodZ = 2000;
constexpr int kShareVariants = 4;

std::string foodIcon(int food) {
    return FrameNames::format("food_s_%02d.png", food);
}

} // namespace

// --- Shared steps

void GameScene::setRestAnimation(bool enabled) {
    if (UIBlockPuzzleNode* view = getBoardView()) {
        view->setEnabledRestAnimation(enabled);
    }
}

void GameScene::restAnimationOnUnlessOver() {
    if (!gameManager_->isEndGame()) {
        setRestAnimation(true);
    }
}

void GameScene::placePage(UICustomPage* page, int zOrder) {
    page->setPosition(Game::SCREEN_CENTER);
    addChild(page, zOrder);
}

UIDialogNode* GameScene::openDialog(const std::string& textKey, void (GameScene::*confirm)(engine::Ref*),
                                    void (GameScene::*cancel)(engine::Ref*)) {
    dialog_ = UIDialogNode::createDialog([this, confirm](engine::Ref* sender) { (this->*confirm)(sender); },
                                         [this, cancel](engine::Ref* sender) { (this->*cancel)(sender); });
    placePage(dialog_, DIALOG_Z);
    dialog_->setContentTxt(LocaleManager::getInstance().getString(textKey));
    dialog_->showFromTop(SLIDE_SECONDS);
    return dialog_;
}

std::string GameScene::shareText() const {
    const LocaleManager& texts = LocaleManager::getInstance();
    const int variant = static_cast<int>(static_cast<unsigned long>(GameRandom::next()) % kShareVariants);
    return texts.getString("TEXT_SHARE_DESC", std::vector<int>{variant}) + "\n" + texts.getString("TEXT_SHARE_NAME");
}

void GameScene::tintBox(bool gray) {
    const engine::Color3B colour = gray ? engine::Color3B::GRAY : engine::Color3B::WHITE;
    background_->setColor(colour);
    cloth_->setColor(colour);
    boxBase_->setColor(colour);
}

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
    if (recipePanel_ != nullptr) {
        recipePanel_->stopAllActions();
        recipePanel_->setVisible(false);
    }
}

// --- Recipe panel and food select

void GameScene::buildRecipePanel() {
    recipePanel_ = engine::Node::create();
    recipePanel_->setPosition(recipeButton_->getPosition() + engine::Vec2{-45, -20});
    recipePanel_->setVisible(false);
    addChild(recipePanel_, RECIPE_PANEL_Z);
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("frame_recipe.png");
    const engine::Size size = frame->getContentSize();
    frame->setPosition(size.width / 2, size.height / 2);
    recipePanel_->addChild(frame, kRecipeFrameZ);
    if (recipePanel_->getPositionY() + size.height > Game::SCREEN_SIZE.height) {
        recipePanel_->setPositionY(Game::SCREEN_SIZE.height - size.height);
    }
    engine::Button* swallow = engine::Button::create("frame_recipe.png");
    swallow->setPosition(frame->getPosition());
    swallow->setOpacity(0);
    recipePanel_->addChild(swallow, kRecipeSwallowZ);
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    for (int i = 0; i < RECIPE_LEVEL_COUNT; ++i) {
        const int food = pieces_->getCurrPieceIndex(i + 1);
        SmartButton* button =
            SmartButton::create(foodIcon(food), foodIcon(food), FrameNames::format("food_s_dark%02d.png", food),
                                engine::Widget::TextureResType::Plist);
        button->addClickEventListener([this](engine::Ref* sender) { pieceBtnCallback(sender); });
        button->setPosition(centre + engine::Vec2{46.0f * static_cast<float>(i) - 225, i % 2 == 0 ? 65.0f : 20.0f});
        button->setTag(i + 1);
        button->setScale(kRecipeScale);
        frame->addChild(button, kRecipeFoodZ + i % 2);
        recipeButtons_[i] = button;
    }
}

void GameScene::recipeBtnCallback(engine::Ref*) {
    playButtonSound();
    if (recipePanel_ == nullptr) {
        buildRecipePanel();
    }
    dummyButton_->setVisible(true);
    recipePanel_->setVisible(true);
    recipePanel_->setScale(0);
    recipePanel_->runAction(engine::easeBackOut(engine::scaleTo(0.3, 1)));
    // Every level the player has reached can change its food: the food a level shows is always owned.
    const int reached = std::min(gameManager_->getHighestNumLevel(), RECIPE_LEVEL_COUNT);
    for (int i = 0; i < RECIPE_LEVEL_COUNT; ++i) {
        recipeButtons_[i]->setEnabled(i < reached);
        recipeButtons_[i]->setScale(kRecipeScale);
    }
}

void GameScene::pieceBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || foodSelectPage_ != nullptr) {
        return;
    }
    setRestAnimation(false);
    foodSelectPage_ = UIPopupGameSelectPiecePage::create(
        button->getTag(), [this](engine::Ref* from) { pieceSelectCloseBtnCallback(from); },
        [this](int food) { pieceSelectLockBtnCallback(food); },
        [this](int food) { pieceSelectComfirmBtnCallback(food); });
    if (foodSelectPage_ == nullptr) {
        restAnimationOnUnlessOver();
        return;
    }
    placePage(foodSelectPage_, FOOD_SELECT_Z);
    foodSelectPage_->showFromTop(SLIDE_SECONDS);
}

void GameScene::pieceSelectCloseBtnCallback(engine::Ref*) {
    if (foodSelectPage_ != nullptr) {
        foodSelectPage_->hideToTop(true, SLIDE_SECONDS);
        foodSelectPage_ = nullptr;
    }
    restAnimationOnUnlessOver();
}

void GameScene::pieceSelectComfirmBtnCallback(int food) {
    const PieceData* data = pieces_->getPieceData(food);
    if (data == nullptr || foodSelectPage_ == nullptr || data->getLevel() != foodSelectPage_->getLevel()) {
        engine::Log::warn(kTag, "food %d is not one of this recipe level; nothing changes", food);
        pieceSelectCloseBtnCallback(nullptr);
        return;
    }
    const int level = data->getLevel();
    if (food != pieces_->getCurrPieceIndex(level)) {
        pieces_->setSelectedPiece(food, level);
        if (SmartButton* button = getRecipeFoodButton(level)) {
            button->loadTextures(foodIcon(food), foodIcon(food), foodIcon(food), engine::Widget::TextureResType::Plist);
            button->setScale(kRecipeScale);
        }
        if (UIBlockPuzzleNode* view = getBoardView()) {
            view->refreshPiece(level, food);
        }
    }
    pieceSelectCloseBtnCallback(nullptr);
}

void GameScene::pieceSelectLockBtnCallback(int food) {
    buyFoodPage_ = PageSlots::createBuyFoodPage(
        food, [this](engine::Ref* sender) { shopPieceCloseBtnCallback(sender); },
        [this](int bought) { shopPieceBuyBtnCallback(bought); });
    if (buyFoodPage_ == nullptr) {
        return;
    }
    placePage(buyFoodPage_, BUY_FOOD_Z);
    buyFoodPage_->show();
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

void GameScene::shopPieceBuyBtnCallback(int food) {
    AudioManager::getInstance().playSfx(PURCHASE_SOUND, false);
    gameManager_->buyItem(PIECE, food);
    if (buyFoodPage_ != nullptr) {
        buyFoodPage_->hide(false);
    }
    buyFoodPage_ =
        PageSlots::createBuyFoodPage(food, [this](engine::Ref* sender) { shopPieceCloseBtnCallback(sender); }, {});
    if (buyFoodPage_ != nullptr) {
        placePage(buyFoodPage_, BUY_FOOD_Z);
        buyFoodPage_->show();
        PageSlots::playBuyEffect(buyFoodPage_);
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
    hub_->shareScreenshot(shareText(), nullptr);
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
    gameOverCount_ = 1;
    gameManager_->getBlockPuzzleManager()->setGameStatus(END);
}

void GameScene::dialogCancelBtnCallback(engine::Ref*) {
    if (dialog_ != nullptr) {
        dialog_->hideToTop(true, SLIDE_SECONDS);
        dialog_ = nullptr;
    }
    restAnimationOnUnlessOver();
}

// --- Header pages

void GameScene::headerMenuBtnCallback(engine::Ref*) {
    if (menuPage_ != nullptr) {
        return;
    }
    setRestAnimation(false);
    menuPage_ = UIPopupGameMenuPage::create([this](engine::Ref* sender) { menuCloseBtnCallback(sender); },
                                            [this](engine::Ref* sender) { menuBuyBtnCallback(sender); },
                                            [this](engine::Ref* sender) { menuTopBtnCallback(sender); },
                                            [this](engine::Ref* sender) { menuSoundBtnCallback(sender); });
    if (menuPage_ == nullptr) {
        restAnimationOnUnlessOver();
        return;
    }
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
    if (shopPage_ != nullptr) {
        return;
    }
    shopPage_ =
        UIPopupShopPage::create([this](engine::Ref* sender) { shopCloseBtnCallback(sender); },
                                [this](GameConstant::ItemType type, int index) { shopBuyBtnCallback(type, index); });
    if (shopPage_ == nullptr) {
        engine::Log::warn(kTag, "the shop page could not be made");
        return;
    }
    if (fromResult) {
        header_->setVisible(false);
    }
    placePage(shopPage_, PAGE_Z);
    shopPage_->showFromTop(SLIDE_SECONDS);
}

void GameScene::shopBuyBtnCallback(GameConstant::ItemType type, int index) {
    gameManager_->buyItem(type, index);
    if (shopPage_ != nullptr) {
        shopPage_->buyItem(type, index);
    }
}

void GameScene::shopCloseBtnCallback(engine::Ref*) {
    if (shopPage_ == nullptr) {
        return;
    }
    shopPage_->hideToTop(true, SLIDE_SECONDS);
    shopPage_ = nullptr;
    if (menuPage_ != nullptr) {
        menuPage_->refresh();
    } else if (resultPage_ != nullptr) {
        resultPage_->refresh();
        header_->runAction(engine::sequence({engine::delay(SLIDE_SECONDS), engine::show()}));
    }
}

void GameScene::menuTopBtnCallback(engine::Ref* sender) {
    gameResultTopBtnCallback(sender);
}

void GameScene::menuSoundBtnCallback(engine::Ref*) {
    AudioManager& audio = AudioManager::getInstance();
    if (audio.getAudio()) {
        audio.stopAll();
        audio.setAudio(false);
        return;
    }
    audio.setAudio(true);
    playButtonSound();
    audio.playBgm(GAME_MUSIC, true);
}

void GameScene::headerAchievementBtnCallback(engine::Ref*) {
    if (achievementPage_ != nullptr) {
        return;
    }
    setRestAnimation(false);
    achievementPage_ =
        UIPopupAchievementPage::create([this](engine::Ref* sender) { achievementCloseBtnCallback(sender); },
                                       [this](int index) { achievementReceiveBtnCallback(index); });
    if (achievementPage_ == nullptr) {
        restAnimationOnUnlessOver();
        return;
    }
    placePage(achievementPage_, header_->getLocalZOrder() + 10);
    achievementPage_->showFromTop(SLIDE_SECONDS);
}

void GameScene::achievementCloseBtnCallback(engine::Ref*) {
    if (achievementPage_ != nullptr) {
        achievementPage_->hideToTop(true, SLIDE_SECONDS);
        achievementPage_ = nullptr;
    }
    restAnimationOnUnlessOver();
}

void GameScene::achievementReceiveBtnCallback(int index) {
    gameManager_->receiveAchievement(index);
    header_->refreshNewIcon();
    if (resultPage_ != nullptr) {
        resultPage_->refresh();
    }
}

// --- Continue offer

void GameScene::offerContinue() {
    setRestAnimation(false);
    closePlayPopups();
    // A board of sixteen different foods has no arrangement that moves: nothing to continue with.
    if (gameManager_->getBlockPuzzleManager()->canShuffle()) {
        continuePage_ =
            PageSlots::createContinuePage([this](engine::Ref* sender) { gameContinueCloseBtnCallback(sender); },
                                          [this](engine::Ref* sender) { gameContinueConfirmBtnCallback(sender); });
    }
    if (continuePage_ == nullptr) {
        // Without a continue page the first game over ends the game, as giving up does.
        gameContinueCloseBtnCallback(nullptr);
        return;
    }
    placePage(continuePage_, CONTINUE_PAGE_Z);
    continuePage_->showFromTop(SLIDE_SECONDS);
}

void GameScene::gameContinueConfirmBtnCallback(engine::Ref*) {
    if (continuePage_ != nullptr) {
        continuePage_->hideToTop(true, SLIDE_SECONDS);
        continuePage_ = nullptr;
    }
    setRestAnimation(true);
    gameManager_->shuffleBlockPuzzle();
}

void GameScene::gameContinueCloseBtnCallback(engine::Ref*) {
    if (continuePage_ != nullptr) {
        continuePage_->hideToTop(true, SLIDE_SECONDS);
        continuePage_ = nullptr;
    }
    startTopping();
}

// --- Topping stage

void GameScene::startTopping() {
    if (endOfGameStarted_) {
        return;
    }
    endOfGameStarted_ = true;
    gameManager_->keepToppingStage();
    closePlayPopups();
    setRestAnimation(false);
    dummyButton_->stopAllActions();
    dummyButton_->setPosition(Game::SCREEN_CENTER);
    dummyButton_->setVisible(true);
    if (tutorialSprite_ != nullptr) {
        tutorialSprite_->removeFromParent();
        tutorialSprite_ = nullptr;
    }
    if (UIBlockPuzzleNode* view = getBoardView()) {
        view->hideNumber(0.6f);
    }
    runAction(engine::sequence({engine::delay(0.8), engine::call([this] {
                                    if (UIBlockPuzzleNode* view = getBoardView()) {
                                        view->hideBaseImg(0.5f);
                                    }
                                })}));
    buttonBar_->runAction(engine::sequence({engine::delay(1.6), engine::fadeOut(0.6), engine::hide()}));
    header_->runAction(engine::sequence(
        {engine::delay(1.6), engine::moveBy(0.6, {0, header_->getContentSize().height}), engine::call([this] {
             toppingPage_ =
                 UIPopupToppingPage::create([this](engine::Ref* sender) { toppingCloseBtnCallback(sender); },
                                            [this](int topping) { toppingClickedBtnCallback(topping); },
                                            [this](engine::Ref* sender) { toppingResetBtnCallback(sender); },
                                            [this](engine::Ref* sender) { toppingConfirmBtnCallback(sender); });
             if (toppingPage_ == nullptr) {
                 endGame();
                 return;
             }
             placePage(toppingPage_, PAGE_Z);
             toppingPage_->showFromTop(SLIDE_SECONDS);
         })}));
}

void GameScene::toppingCloseBtnCallback(engine::Ref*) {
    if (toppingPage_ != nullptr) {
        toppingPage_->hide(false);
    }
}

void GameScene::toppingClickedBtnCallback(int topping) {
    if (toppingPage_ == nullptr || dialog_ != nullptr || !toppingPlacement_->canAddTopping(topping)) {
        return;
    }
    toppingPage_->hide(false);
    dummyButton_->setVisible(false);
    openDialog("TEXT_ASK_SAVE_TOPPING", &GameScene::dialogConfirmToppingBtnCallback,
               &GameScene::dialogCancelToppingBtnCallback);
    dialog_->setCancelBtnImage("btn_retake_off.png");
    // The board stays touchable around the dialog, so the topping can be dragged.
    dialog_->setBgBtnVisible(false);
    tintBox(true);
    toppingPlacement_->addTopping(topping);
    toppingPlacement_->setEnabledMovingTopping(true);
}

void GameScene::dialogConfirmToppingBtnCallback(engine::Ref*) {
    if (dialog_ != nullptr) {
        dialog_->hideToTop(true, SLIDE_SECONDS);
        dialog_ = nullptr;
    }
    tintBox(false);
    dummyButton_->setVisible(true);
    toppingPlacement_->setEnabledMovingTopping(false);
    if (toppingPage_ != nullptr) {
        toppingPage_->refresh();
        toppingPage_->show();
    }
}

void GameScene::dialogCancelToppingBtnCallback(engine::Ref* sender) {
    toppingPlacement_->removeLastTopping();
    dialogConfirmToppingBtnCallback(sender);
}

void GameScene::toppingResetBtnCallback(engine::Ref*) {
    gameManager_->resetBlockTopping();
    if (toppingPage_ != nullptr) {
        toppingPage_->reset();
    }
}

void GameScene::toppingConfirmBtnCallback(engine::Ref*) {
    if (toppingPage_ == nullptr) {
        return;
    }
    toppingPage_->hideToTop(true, SLIDE_SECONDS);
    toppingPage_ = nullptr;
    endGame();
}

// --- End of the game

void GameScene::endGame() {
    setRestAnimation(false);
    gameManager_->finishBlockPuzzle();
    showFinishAnimation();
}

void GameScene::showFinishAnimation() {
    const engine::Vec2 centre = Game::SCREEN_CENTER;
    const engine::Size screen = Game::SCREEN_SIZE;
    dummyButton_->setVisible(true);

    engine::Node* effectNode = engine::Node::create();
    effectNode->setPosition(centre.x, centre.y - 50);
    effectNode->setScale(1.3f);
    effectNode->runAction(engine::repeatForever(engine::rotateBy(0.5, 30)));
    addChild(effectNode, FINISH_EFFECT_Z);
    finishEffect_ = engine::Sprite::createWithSpriteFrameName("effect.png");
    finishEffect_->setPosition(0, 55);
    finishEffect_->setVisible(false);
    effectNode->addChild(finishEffect_);

    cheersSprite_ = engine::Sprite::createWithSpriteFrameName("cheers_finish.png");
    cheersSprite_->setPosition(centre.x, screen.height + 500);
    addChild(cheersSprite_, CHEERS_Z);

    nextButton_ =
        SmartButton::create("btn_next_off.png", "btn_next_off.png", "", engine::Widget::TextureResType::Plist);
    nextButton_->setPosition(cloth_->getPosition() + engine::Vec2{240, cloth_->getContentSize().height + 10});
    nextButton_->setVisible(false);
    nextButton_->addClickEventListener([this](engine::Ref* sender) { finishNextBtnCallback(sender); });
    addChild(nextButton_, dummyButton_->getLocalZOrder() + 5);

    cloth_->runAction(engine::fadeOut(0.6));
    for (engine::Sprite* side : {boxSide_, boxSideBack_}) {
        side->runAction(engine::sequence({engine::delay(0.8), engine::fadeIn(0.6)}));
    }
    boxCover_->runAction(engine::sequence(
        {engine::delay(1.6), engine::parallel({engine::moveBy(0.6, {0, -200}), engine::fadeIn(0.3)})}));
    finishCloth_->runAction(engine::sequence({engine::delay(2.4), engine::fadeIn(0.6)}));
    dummyButton_->stopAllActions();
    dummyButton_->runAction(engine::sequence({engine::delay(3.2), engine::fadeIn(0.6), engine::call([this] {
                                                  finishEffect_->setVisible(true);
                                                  finishCloth_->setVisible(false);
                                                  boxCover_->setVisible(false);
                                                  if (UIBlockPuzzleNode* view = getBoardView()) {
                                                      view->setIsPlayPieceAnimation(true);
                                                      view->scalePiece(1.15f);
                                                  }
                                                  AudioManager& audio = AudioManager::getInstance();
                                                  audio.playBgm(FINISH_MUSIC, true);
                                                  audio.playSfx(FINISH_FANFARE, false);
                                              }),
                                              engine::delay(0.2), engine::fadeOut(0.6)}));
    const engine::Vec2 cheersRest{centre.x, nextButton_->getPositionY() + 100};
    cheersSprite_->runAction(engine::sequence({engine::delay(4.0), engine::easeBackOut(engine::moveTo(0.6, cheersRest)),
                                               engine::delay(0.8), engine::call([this] {
                                                   gameManager_->showPendingAchievementNoticeMsg();
                                                   if (gameManager_->getGameEndCount() == REVIEW_AT_GAME) {
                                                       showReviewPage();
                                                   }
                                                   nextButton_->setVisible(true);
                                               })}));
}

void GameScene::finishNextBtnCallback(engine::Ref*) {
    playButtonSound();
    nextButton_->setVisible(false);
    cheersSprite_->runAction(engine::fadeOut(0.5));
    finishEffect_->runAction(engine::sequence({engine::delay(0.5), engine::fadeOut(0.5)}));
    runAction(engine::sequence({engine::delay(1.5), engine::call([this] { showResultPage(); })}));
}

void GameScene::showResultPage() {
    if (resultPage_ != nullptr) {
        return;
    }
    resultPage_ = UIPopupGameResultPage::create([this](engine::Ref* sender) { gameResultCloseBtnCallback(sender); },
                                                [this](engine::Ref* sender) { gameResultPlayBtnCallback(sender); },
                                                [this](engine::Ref* sender) { gameResultBuyBtnCallback(sender); },
                                                [this](engine::Ref* sender) { gameResultTopBtnCallback(sender); },
                                                [this](engine::Ref* sender) { gameResultOsusumeBtnCallback(sender); },
                                                [this](engine::Ref* sender) { gameResultShareBtnCallback(sender); });
    if (resultPage_ == nullptr) {
        return;
    }
    gameManager_->forgetKeptGame();
    placePage(resultPage_, PAGE_Z);
    resultPage_->showFromTop(SLIDE_SECONDS);
    float interstitialDelay = 0.3f;
    if (gameManager_->getHighestScore() == gameManager_->getCurrScore()) {
        UIPopupGameResultPage* page = resultPage_;
        page->runAction(engine::sequence({engine::delay(0.3), engine::call([page] { page->showBestScoreImg(0.5f); })}));
        interstitialDelay = 0.8f;
    }
    header_->showAchievementBtnOnly(true);
    header_->refreshNewIcon();
    header_->setLocalZOrder(HEADER_RESULT_Z);
    header_->runAction(engine::moveBy(SLIDE_SECONDS, {0, -header_->getContentSize().height}));
    runAction(engine::sequence({engine::delay(interstitialDelay), engine::call([this] { showIntersitialAds(); })}));
}

void GameScene::showIntersitialAds() {
    const ShellServices& shell = ShellServices::get();
    if (shell.isInterstitialPaused && shell.isInterstitialPaused()) {
        return;
    }
    if (gameManager_->getGameEndCount() % INTERSTITIAL_PERIOD != 0) {
        return;
    }
    if (Game::getLanguage() == "ja") {
        if (shell.showInterstitialImobile) {
            shell.showInterstitialImobile(SceneSettings::IMOBILE_GAME_END_SPOT_ID, false);
        }
    } else if (shell.showInterstitialAdmob) {
        shell.showInterstitialAdmob(SceneSettings::ADMOB_GAME_END_UNIT, false);
    }
}

// --- Result page buttons

void GameScene::gameResultCloseBtnCallback(engine::Ref*) {
    resultPage_->hide(false);
    header_->setVisible(false);
}

void GameScene::leaveTo(engine::Scene* next) {
    if (next == nullptr) {
        return;
    }
    // A game left for the title is over, after a restart too.
    gameManager_->forgetKeptGame();
    gameManager_->removeBlockPuzzle();
    engine::Director::getInstance().replaceScene(next, SceneFlow::FADE_SECONDS);
}

void GameScene::gameResultPlayBtnCallback(engine::Ref*) {
    leaveTo(SceneFlow::createNextGameScene());
}

void GameScene::gameResultTopBtnCallback(engine::Ref*) {
    leaveTo(SceneFlow::createTitleScene());
}

void GameScene::gameResultBuyBtnCallback(engine::Ref*) {
    openShop(true);
}

void GameScene::gameResultOsusumeBtnCallback(engine::Ref*) {
    CommonFunction& platform = CommonFunction::getInstance();
    if (platform.isUrlPreLoaded()) {
        platform.showPreLoadedUrl();
    } else {
        platform.openUrl(LocaleManager::getInstance().getString("URL_MOREAPP_ANDROID"), true);
    }
}

void GameScene::gameResultShareBtnCallback(engine::Ref*) {
    resultPage_->hide(false);
    header_->setVisible(false);
    hub_->shareScreenshot(shareText(), [this](engine::Ref* sender) { shareScreenshotDoneCallback(sender); });
}

void GameScene::shareScreenshotDoneCallback(engine::Ref*) {
    if (resultPage_ != nullptr) {
        resultPage_->show();
    }
    header_->setVisible(true);
}

// --- Review prompt

void GameScene::showReviewPage() {
    reviewPage_ = PageSlots::createReviewPage([this](engine::Ref* sender) { reviewCloseBtnCallback(sender); },
                                              [this](engine::Ref* sender) { reviewBtnCallback(sender); },
                                              [this](engine::Ref* sender) { reviewEmailBtnCallback(sender); });
    if (reviewPage_ == nullptr) {
        return;
    }
    placePage(reviewPage_, PAGE_Z);
    reviewPage_->showFromTop(SLIDE_SECONDS);
}

void GameScene::reviewCloseBtnCallback(engine::Ref*) {
    if (reviewPage_ != nullptr) {
        reviewPage_->hideToTop(true, SLIDE_SECONDS);
        reviewPage_ = nullptr;
    }
}

void GameScene::reviewBtnCallback(engine::Ref* sender) {
    hub_->review();
    reviewCloseBtnCallback(sender);
}

void GameScene::reviewEmailBtnCallback(engine::Ref* sender) {
    const LocaleManager& texts = LocaleManager::getInstance();
    CommonFunction& platform = CommonFunction::getInstance();
    const std::string subject = texts.getString("TEXT_APP_NAME") + " Android v" + platform.getPackageVersion();
    const std::string body = texts.getString("TEXT_HELP_MAIL_ENTER_CONTENT") + "\nOS: Android " +
                             platform.getOSVersion() + "\nDevice: " + platform.getModelName() + "\n";
    platform.setGameShareInfo(subject, body, "", "");
    platform.showGameShareMail(SceneSettings::SUPPORT_MAIL_ADDRESS);
    reviewCloseBtnCallback(sender);
}
