// The end of a game on the game scene: the topping stage, the finish animation, the result page and
// the review prompt.
#include "scenes/GameScene.h"

#include "app/Game.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/BlockToppingManager.h"
#include "model/GameManager.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupReviewPage.h"
#include "pages/UIPopupToppingPage.h"
#include "platform/AdsManager.h"
#include "platform/CommonFunction.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuActions.h"
#include "scenes/SceneSettings.h"
#include "scenes/TitleScene.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"

using namespace GameConstant;

// --- Topping stage

void GameScene::startTopping() {
    // Running the sequence twice would slide the header up twice and create a second topping page
    // over the first.
    if (endOfGameStarted_) {
        return;
    }
    endOfGameStarted_ = true;
    // From here until showResultPage or leaveTo calls forgetKeptGame, the manager holds the game
    // as one waiting at its topping stage.
    gameManager_->keepToppingStage();
    // Must come before the dummy button is shown below, because closing the popups sets that
    // button's visibility by whether a tutorial picture is up.
    closePlayPopups();
    setRestAnimation(false);
    // Any running action is stopped before the button is centred and shown, or it could go on
    // changing it. The button then blocks touches on the board while the stage is prepared.
    dummyButton_->stopAllActions();
    dummyButton_->setPosition(Game::SCREEN_CENTER);
    dummyButton_->setVisible(true);
    if (tutorialSprite_ != nullptr) {
        tutorialSprite_->removeFromParent();
        tutorialSprite_ = nullptr;
    }
    // The stage is timed in steps: the numbers go at once, the base pictures from 0.8 s, the
    // button bar and header from 1.6 to 2.2 s, and the topping page arrives when the header is
    // gone.
    if (UIBlockPuzzleNode* view = getBoardView()) {
        view->hideNumber(0.6f);
    }
    runAction(engine::sequence({engine::delay(0.8), engine::call([this] {
                                    // Looked up again because this runs 0.8 s later and must not
                                    // rely on the pointer used above.
                                    if (UIBlockPuzzleNode* view = getBoardView()) {
                                        view->hideBaseImg(0.5f);
                                    }
                                })}));
    // The fade alone would leave a transparent bar that is still visible to the engine, so it is
    // hidden afterwards.
    buttonBar_->runAction(engine::sequence({engine::delay(1.6), engine::fadeOut(0.6), engine::hide()}));
    // The header moves up by its own height, and showResultPage moves it down by the same amount.
    // The topping page hangs on the end of this sequence, so stopping the header's actions before
    // then would halt the end of the game.
    header_->runAction(engine::sequence(
        {engine::delay(1.6), engine::moveBy(0.6, {0, header_->getContentSize().height}), engine::call([this] {
             toppingPage_ =
                 UIPopupToppingPage::create([this](engine::Ref* sender) { toppingCloseBtnCallback(sender); },
                                            [this](int topping) { toppingClickedBtnCallback(topping); },
                                            [this](engine::Ref* sender) { toppingResetBtnCallback(sender); },
                                            [this](engine::Ref* sender) { toppingConfirmBtnCallback(sender); });
             // Without a topping page the stage is skipped and the game goes straight to its
             // finish.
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
    // One topping is placed at a time: while its dialog is open, further choices are ignored, so a
    // cancel removes the right one.
    if (toppingPage_ == nullptr || dialog_ != nullptr || !toppingPlacement_->canAddTopping(topping)) {
        return;
    }
    toppingPage_->hide(false);
    // The full-screen button would swallow the drag, so it is down until the dialog is answered.
    dummyButton_->setVisible(false);
    openDialog("TEXT_ASK_SAVE_TOPPING", &GameScene::dialogConfirmToppingBtnCallback,
               &GameScene::dialogCancelToppingBtnCallback);
    // openDialog has just set dialog_, so it can be adjusted here; cancel means trying again, not
    // closing.
    dialog_->setCancelBtnImage("btn_retake_off.png");
    // The board stays touchable around the dialog, so the topping can be dragged.
    dialog_->setBgBtnVisible(false);
    // The greyed box makes the food and the new topping stand out while it is moved.
    tintBox(true);
    // The topping is on the board before the player has agreed. Confirming therefore only stops
    // the dragging, and cancelling has to take it off again.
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
    // Fixes the topping where it was dragged; the dummy button shown above blocks the board again.
    toppingPlacement_->setEnabledMovingTopping(false);
    if (toppingPage_ != nullptr) {
        // The page is brought up to date while still hidden, so the player does not see the old
        // state.
        toppingPage_->refresh();
        toppingPage_->show();
    }
}

void GameScene::dialogCancelToppingBtnCallback(engine::Ref* sender) {
    // Removed before the shared closing steps, so that the refresh in them already works without
    // this topping.
    toppingPlacement_->removeLastTopping();
    dialogConfirmToppingBtnCallback(sender);
}

void GameScene::toppingResetBtnCallback(engine::Ref*) {
    // The toppings leave the model first, then the page starts over from the emptied state.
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
    // Cleared before the finish begins, so a late topping press finds no page and is ignored.
    toppingPage_ = nullptr;
    endGame();
}

// --- End of the game

void GameScene::endGame() {
    setRestAnimation(false);
    // The game is closed in the model before the animation, whose later steps and result page read
    // the end count and scores from the manager.
    gameManager_->finishBlockPuzzle();
    showFinishAnimation();
}

void GameScene::showFinishAnimation() {
    const engine::Vec2 centre = Game::SCREEN_CENTER;
    const engine::Size screen = Game::SCREEN_SIZE;
    dummyButton_->setVisible(true);

    // The spin is put on a parent node so that the effect picture can be shown and faded on its
    // own. At 30 degrees each half second, a full turn takes 6 s.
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
    // Waits 500 above the top edge of the screen until its drop at 4.0 s.
    cheersSprite_->setPosition(centre.x, screen.height + 500);
    addChild(cheersSprite_, CHEERS_Z);

    nextButton_ =
        SmartButton::create("btn_next_off.png", "btn_next_off.png", "", engine::Widget::TextureResType::Plist);
    nextButton_->setPosition(cloth_->getPosition() + engine::Vec2{240, cloth_->getContentSize().height + 10});
    nextButton_->setVisible(false);
    nextButton_->addClickEventListener([this](engine::Ref* sender) { finishNextBtnCallback(sender); });
    // Five layers above the dummy button, which stays up through the animation and would otherwise
    // take the presses.
    addChild(nextButton_, dummyButton_->getLocalZOrder() + 5);

    // The lid closes in steps: the cloth fades by 0.6 s, the box sides appear from 0.8 to 1.4 s,
    // the cover comes down 200 from 1.6 to 2.2 s, and the finish cloth appears from 2.4 to 3.0 s.
    cloth_->runAction(engine::fadeOut(0.6));
    for (engine::Sprite* side : {boxSide_, boxSideBack_}) {
        side->runAction(engine::sequence({engine::delay(0.8), engine::fadeIn(0.6)}));
    }
    boxCover_->runAction(engine::sequence(
        {engine::delay(1.6), engine::parallel({engine::moveBy(0.6, {0, -200}), engine::fadeIn(0.3)})}));
    finishCloth_->runAction(engine::sequence({engine::delay(2.4), engine::fadeIn(0.6)}));
    dummyButton_->stopAllActions();
    // The dummy button doubles as a curtain: it fades in from 3.2 to 3.8 s, the scenery is swapped
    // behind it, and it fades out from 4.0 to 4.6 s. It is not hidden after that, so it goes on
    // holding touches off the board.
    dummyButton_->runAction(engine::sequence({engine::delay(3.2), engine::fadeIn(0.6), engine::call([this] {
                                                  finishEffect_->setVisible(true);
                                                  // Cover and cloth vanish while the curtain is
                                                  // closed, so the finished lunch appears open when it
                                                  // lifts.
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
    // The drop runs from 4.0 to 4.6 s, together with the curtain's fade-out. After a further 0.8
    // s, at 5.4 s, the notices, the review prompt and the next button follow.
    cheersSprite_->runAction(engine::sequence({engine::delay(4.0), engine::easeBackOut(engine::moveTo(0.6, cheersRest)),
                                               engine::delay(0.8), engine::call([this] {
                                                   gameManager_->showPendingAchievementNoticeMsg();
                                                   // An exact match, so the prompt comes when the count
                                                   // is 3 and not at 4 or later.
                                                   if (gameManager_->getGameEndCount() == REVIEW_AT_GAME) {
                                                       showReviewPage();
                                                   }
                                                   nextButton_->setVisible(true);
                                               })}));
}

void GameScene::finishNextBtnCallback(engine::Ref*) {
    playButtonSound();
    // Hidden at once, so a second press cannot queue the result page again.
    nextButton_->setVisible(false);
    cheersSprite_->runAction(engine::fadeOut(0.5));
    finishEffect_->runAction(engine::sequence({engine::delay(0.5), engine::fadeOut(0.5)}));
    // The cheers are gone at 0.5 s and the effect at 1.0 s, which leaves half a second of the
    // plain lunch before the page.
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
    // Done only once the page exists: if it could not be made, the kept game is still there to
    // return to.
    gameManager_->forgetKeptGame();
    placePage(resultPage_, PAGE_Z);
    resultPage_->showFromTop(SLIDE_SECONDS);
    float interstitialDelay = 0.3f;
    // The test is equality, so tying an earlier best score shows the badge as well.
    if (gameManager_->getHighestScore() == gameManager_->getCurrScore()) {
        UIPopupGameResultPage* page = resultPage_;
        // The action runs on the page and captures the page, not the scene, so it ends with the
        // page if that is removed early.
        page->runAction(engine::sequence({engine::delay(0.3), engine::call([page] { page->showBestScoreImg(0.5f); })}));
        // The badge starts at 0.3 s and takes 0.5 s, so the ad waits until 0.8 s to let it finish.
        interstitialDelay = 0.8f;
    }
    header_->showAchievementBtnOnly(true);
    header_->refreshNewIcon();
    // Raised from its place behind the pages to 3020, in front of the result page at 3015, so its
    // achievement button can be pressed.
    header_->setLocalZOrder(HEADER_RESULT_Z);
    // Undoes the upward move from startTopping; both use the header's height, so it ends where it
    // was during play.
    header_->runAction(engine::moveBy(SLIDE_SECONDS, {0, -header_->getContentSize().height}));
    runAction(engine::sequence({engine::delay(interstitialDelay), engine::call([this] { showIntersitialAds(); })}));
}

void GameScene::showIntersitialAds() {
    AdsManager& ads = AdsManager::getInstance();
    if (ads.isInterstitialPaused()) {
        return;
    }
    // Ads come at end counts 3, 6, 9 and so on; a count of 0 would pass the test too.
    if (gameManager_->getGameEndCount() % INTERSTITIAL_PERIOD != 0) {
        return;
    }
    // The language chooses the ad network: Japanese uses one, all other languages the other.
    if (Game::getLanguage() == "ja") {
        ads.showInterstitialImobile(SceneSettings::IMOBILE_GAME_END_SPOT_ID, false);
    } else {
        ads.showInterstitialAdmob(SceneSettings::ADMOB_GAME_END_UNIT, false);
    }
}

// --- Result page buttons

void GameScene::gameResultCloseBtnCallback(engine::Ref*) {
    // The page is hidden and its pointer kept, so headerLeaving() stays false and the finished
    // lunch can be seen without anything over it.
    resultPage_->hide(false);
    header_->setVisible(false);
}

void GameScene::leaveTo(engine::Scene* next) {
    // If the next scene could not be made, the player stays here and the current game is left
    // untouched.
    if (next == nullptr) {
        return;
    }
    // A game left for the title is over, after a restart too.
    gameManager_->forgetKeptGame();
    // The next scene was created by the caller as the argument, so its creation has already run
    // before the old puzzle is removed here.
    gameManager_->removeBlockPuzzle();
    engine::Director::getInstance().replaceScene(next, LEAVE_FADE_SECONDS);
}

void GameScene::gameResultPlayBtnCallback(engine::Ref*) {
    leaveTo(LoadingScene::create());
}

void GameScene::gameResultTopBtnCallback(engine::Ref*) {
    leaveTo(TitleScene::create());
}

void GameScene::gameResultBuyBtnCallback(engine::Ref*) {
    openShop(true);
}

void GameScene::gameResultOsusumeBtnCallback(engine::Ref*) {
    MenuActions::openMoreApps();
}

void GameScene::gameResultShareBtnCallback(engine::Ref*) {
    // Page and header are taken away so that the picture shows the lunch box. They return through
    // shareScreenshotDoneCallback, without which the player would be left with no buttons.
    resultPage_->hide(false);
    header_->setVisible(false);
    hub_->shareScreenshot(MenuActions::shareText(),
                          [this](engine::Ref* sender) { shareScreenshotDoneCallback(sender); });
}

void GameScene::shareScreenshotDoneCallback(engine::Ref*) {
    // The callback comes back at a later time, so the page is tested before use.
    if (resultPage_ != nullptr) {
        resultPage_->show();
    }
    header_->setVisible(true);
}

// --- Review prompt

void GameScene::showReviewPage() {
    reviewPage_ = UIPopupReviewPage::create([this](engine::Ref* sender) { reviewCloseBtnCallback(sender); },
                                            [this](engine::Ref* sender) { reviewBtnCallback(sender); },
                                            [this](engine::Ref* sender) { reviewEmailBtnCallback(sender); });
    // The prompt is optional: without it the finish animation carries on and shows the next button
    // as usual.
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
    // The prompt closes after the request whatever the player does with it, as no result is looked
    // at.
    hub_->review();
    reviewCloseBtnCallback(sender);
}

void GameScene::reviewEmailBtnCallback(engine::Ref* sender) {
    const LocaleManager& texts = LocaleManager::getInstance();
    CommonFunction& platform = CommonFunction::getInstance();
    // Name and version are joined into one subject, such as "Some Name Android v1.2". The body
    // starts with the text for the player to write under, followed by one line for the system and
    // one for the device.
    const std::string subject = texts.getString("TEXT_APP_NAME") + " Android v" + platform.getPackageVersion();
    const std::string body = texts.getString("TEXT_HELP_MAIL_ENTER_CONTENT") + "\nOS: Android " +
                             platform.getOSVersion() + "\nDevice: " + platform.getModelName() + "\n";
    // The text has to be set first, because the mail call below is given just the address.
    platform.setGameShareInfo(subject, body, "", "");
    platform.showGameShareMail(SceneSettings::SUPPORT_MAIL_ADDRESS);
    reviewCloseBtnCallback(sender);
}
