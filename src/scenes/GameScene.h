#pragma once

#include "model/GameConstant.h"

#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "scenes/HeaderPages.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Button;
class Sprite;
} // namespace engine
class BlockToppingManager;
class Game;
class GameManager;
class PieceManager;
class SmartButton;
class UIPopupAchievementPage;
class UIPopupGameMenuPage;
class UIBlockPuzzleNode;
class UICustomPage;
class UIDialogNode;
class UIHeaderNode;
class UIPopupGameResultPage;
class UIPopupGameSelectPiecePage;
class UIPopupGameOverContinuePage;
class UIPopupReviewPage;
class UIPopupShopBuyPiecePage;
class UIPopupShopPage;
class UIPopupToppingPage;

// The screen a game is played on, from the opening of the lunch box to the result page. It owns no
// rules: swipes go to the game manager, whose board and board view report back through the status
// callback. GameScene.cpp builds the scene and handles input, status and the tutorial;
// GameSceneCommands.cpp the buttons and popups of play and the continue offer; GameSceneEnding.cpp
// the topping stage, finish animation, result page and review prompt; HeaderPages the header's
// achievement and shop pages, shared with the title.
class GameScene : public engine::Scene {
public:
    // A swipe counts once the finger has travelled this far along one axis (after truncation).
    static constexpr int SWIPE_THRESHOLD = 100;
    // No move direction at all: test for it before casting the result of getMoveDirection to
    // MoveDirection.
    static constexpr int NO_DIRECTION = -1;

    static constexpr int BACKGROUND_Z = 0;
    static constexpr int CLOTH_Z = 2005;
    static constexpr int BOX_BASE_Z = 2010;
    static constexpr int BOX_SIDE_BACK_Z = 2015;
    static constexpr int BOARD_Z = 2018;
    static constexpr int BOX_SIDE_Z = 2020;
    static constexpr int BOX_COVER_Z = 2025;
    static constexpr int FINISH_CLOTH_Z = 2030;
    static constexpr int FINISH_EFFECT_Z = 2035;
    static constexpr int CHEERS_Z = 2040;
    static constexpr int HEADER_Z = 3000;
    static constexpr int BUTTON_BAR_Z = 3000;
    static constexpr int DUMMY_Z = 3010;
    static constexpr int CONTINUE_PAGE_Z = 3010;
    static constexpr int TUTORIAL_Z = 3015;
    static constexpr int DIALOG_Z = 3015;
    static constexpr int RECIPE_PANEL_Z = 3015;
    static constexpr int PAGE_Z = 3015;
    static constexpr int FOOD_SELECT_Z = 3020;
    static constexpr int HEADER_RESULT_Z = 3020;
    static constexpr int BUY_FOOD_Z = 3025;
    static constexpr float BOX_BOTTOM = 100;
    static constexpr float BOARD_ABOVE_BOX = 355;
    static constexpr float SLIDE_SECONDS = 0.3f;
    // The fade to the loading scene of the next game or to the title.
    static constexpr float LEAVE_FADE_SECONDS = 0.3f;
    // Counts the frames tutorial_00 to tutorial_03; adding a picture needs both the frame and a
    // higher count.
    static constexpr int TUTORIAL_PICTURES = 4;
    static constexpr int INTERSTITIAL_PERIOD = 3;
    static constexpr int REVIEW_AT_GAME = 3;
    // The key under which the finished tutorial is saved. With another key, players who have
    // finished it would see it again.
    static constexpr const char* TUTORIAL_DONE_KEY = "KEY_GAME_IS_TUTORIAL_DONE";
    static constexpr const char* GAME_MUSIC = "sounds/NSF-158-16.mp3";
    static constexpr const char* FINISH_MUSIC = "sounds/NSR-468-03.mp3";
    static constexpr const char* FINISH_FANFARE = "sounds/SUB-MIX1-654.mp3";
    static constexpr const char* PURCHASE_SOUND = "sounds/S071-0611.mp3";

    // Built only by the loading scene (and, until it exists, by the result page's play button and
    // the desktop player's --scene game).
    static GameScene* create();
    // False when there is no game manager or the header cannot be made. On success, the members
    // that the per-frame update uses are set.
    bool init() override;
    ~GameScene() override;

    void onEnter() override;
    // Starts the opening animation on the first entry only; started_ remembers it.
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    // Swipe classification, from where the touch began to where the finger is: a MoveDirection, or
    // NO_DIRECTION. Horizontal first, so a diagonal with |dx| >= 100 is horizontal.
    static int getMoveDirection(const engine::Vec2& start, const engine::Vec2& current);

    // --- Input and state
    void showStartAnimation();
    // True claims the touch and makes it the one the scene follows.
    bool onTouchBegan(const engine::Touch& touch);
    // Serves both swipes and topping drags; which of them depends on the state found when the
    // touch began.
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    // Given to the game manager in startPlay. It acts on MOVE_DONE and END and ignores other
    // values.
    void changeGameStatusCallback(GameConstant::GameStatus status);
    void showTutorial();
    // Called after each swipe, by finger or key; does nothing when no tutorial is showing.
    void showNextTutorial();
    void dummyBtnCallback(engine::Ref* sender);

    // --- Commands
    void recipeBtnCallback(engine::Ref* sender);
    void pieceBtnCallback(engine::Ref* sender);
    void pieceSelectCloseBtnCallback(engine::Ref* sender);
    void pieceSelectLockBtnCallback(int food);
    void pieceSelectComfirmBtnCallback(int food);
    void shopPieceCloseBtnCallback(engine::Ref* sender);
    void shopPieceBuyBtnCallback(int food);
    // Bound by buildButtonBar through a member pointer, as are the recipe, reset and finish
    // callbacks, so their signatures must stay alike.
    void shareBtnCallback(engine::Ref* sender);
    void resetBtnCallback(engine::Ref* sender);
    void dialogConfirmResetBtnCallback(engine::Ref* sender);
    void finishBtnCallback(engine::Ref* sender);
    void dialogConfirmFinishBtnCallback(engine::Ref* sender);
    void dialogCancelBtnCallback(engine::Ref* sender);
    // This and the achievement callback are passed to the header when init creates it.
    void headerMenuBtnCallback(engine::Ref* sender);
    void headerAchievementBtnCallback(engine::Ref* sender);
    void menuCloseBtnCallback(engine::Ref* sender);
    void menuBuyBtnCallback(engine::Ref* sender);
    void menuTopBtnCallback(engine::Ref* sender);
    void menuSoundBtnCallback(engine::Ref* sender);
    void shopCloseBtnCallback(engine::Ref* sender);
    void shopBuyBtnCallback(GameConstant::ItemType type, int index);
    void achievementCloseBtnCallback(engine::Ref* sender);
    void achievementReceiveBtnCallback(int index);
    void gameContinueConfirmBtnCallback(engine::Ref* sender);
    void gameContinueCloseBtnCallback(engine::Ref* sender);
    void toppingCloseBtnCallback(engine::Ref* sender);
    void toppingClickedBtnCallback(int topping);
    void toppingResetBtnCallback(engine::Ref* sender);
    void toppingConfirmBtnCallback(engine::Ref* sender);
    void dialogConfirmToppingBtnCallback(engine::Ref* sender);
    void dialogCancelToppingBtnCallback(engine::Ref* sender);
    void finishNextBtnCallback(engine::Ref* sender);
    void gameResultCloseBtnCallback(engine::Ref* sender);
    void gameResultPlayBtnCallback(engine::Ref* sender);
    void gameResultBuyBtnCallback(engine::Ref* sender);
    void gameResultTopBtnCallback(engine::Ref* sender);
    void gameResultOsusumeBtnCallback(engine::Ref* sender);
    void gameResultShareBtnCallback(engine::Ref* sender);
    void shareScreenshotDoneCallback(engine::Ref* sender);
    void reviewCloseBtnCallback(engine::Ref* sender);
    void reviewBtnCallback(engine::Ref* sender);
    void reviewEmailBtnCallback(engine::Ref* sender);

    // The second and later END reports lead here, unless the end-of-game sequence has begun.
    void startTopping();
    void endGame();
    void showFinishAnimation();
    void showResultPage();
    void showIntersitialAds();
    void showReviewPage();

    // --- For tests and tools
    UIBlockPuzzleNode* getBoardView() const;
    UIHeaderNode* getHeader() const { return header_; }
    engine::Button* getDummyButton() const { return dummyButton_; }
    engine::Node* getButtonBar() const { return buttonBar_; }
    SmartButton* getRecipeButton() const { return recipeButton_; }
    SmartButton* getShareButton() const { return shareButton_; }
    SmartButton* getResetButton() const { return resetButton_; }
    SmartButton* getFinishButton() const { return finishButton_; }
    SmartButton* getNextButton() const { return nextButton_; }
    engine::Node* getRecipePanel() const { return recipePanel_; }
    SmartButton* getRecipeFoodButton(int level) const;
    UIDialogNode* getDialog() const { return dialog_; }
    UIPopupToppingPage* getToppingPage() const { return toppingPage_; }
    UIPopupGameResultPage* getResultPage() const { return resultPage_; }
    UIPopupGameSelectPiecePage* getFoodSelectPage() const { return foodSelectPage_; }
    UIPopupShopBuyPiecePage* getBuyFoodPage() const { return buyFoodPage_; }
    UIPopupGameOverContinuePage* getContinuePage() const { return continuePage_; }
    UIPopupReviewPage* getReviewPage() const { return reviewPage_; }
    UIPopupGameMenuPage* getMenuPage() const { return menuPage_; }
    UIPopupAchievementPage* getAchievementPage() const;
    UIPopupShopPage* getShopPage() const;
    engine::Sprite* getTutorialSprite() const { return tutorialSprite_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getCloth() const { return cloth_; }
    engine::Sprite* getBoxBase() const { return boxBase_; }
    engine::Sprite* getBoxCover() const { return boxCover_; }
    engine::Sprite* getBoxSide() const { return boxSide_; }
    engine::Sprite* getBoxSideBack() const { return boxSideBack_; }
    engine::Sprite* getFinishCloth() const { return finishCloth_; }
    engine::Sprite* getFinishEffect() const { return finishEffect_; }
    engine::Sprite* getCheersSprite() const { return cheersSprite_; }
    int getGameOverCount() const { return gameOverCount_; }
    engine::Vec2 getBoardPosition() const;

private:
    void buildBox(int box, int cloth);
    void buildButtonBar();
    void addInput();
    void startPlay();
    // Puts a kept game back on screen instead of opening the box (GameSceneResume.cpp); false when
    // none waits.
    bool resumeKeptGame();
    // Whether a touch on the board would reach the scene: no widget covers the board's centre.
    bool isBoardUncovered() const;
    void swipe(int direction);
    void setRestAnimation(bool enabled);
    void restAnimationOnUnlessOver();
    bool headerLeaving() const;
    UIDialogNode* openDialog(const std::string& textKey, void (GameScene::*confirm)(engine::Ref*),
                             void (GameScene::*cancel)(engine::Ref*));
    void placePage(UICustomPage* page, int zOrder);
    void openShop(bool fromResult);
    HeaderPages::Hooks headerPageHooks();
    void buildRecipePanel();
    void tintBox(bool gray);
    // The play-time popups go when the game ends under them.
    void closePlayPopups();
    void offerContinue();
    void leaveTo(engine::Scene* next);

    BlockToppingManager* toppingPlacement_ = nullptr;
    Game* hub_ = nullptr;
    GameManager* gameManager_ = nullptr;
    PieceManager* pieces_ = nullptr;
    UIDialogNode* dialog_ = nullptr;
    UIHeaderNode* header_ = nullptr;
    UIPopupGameOverContinuePage* continuePage_ = nullptr;
    UIPopupGameResultPage* resultPage_ = nullptr;
    UIPopupGameSelectPiecePage* foodSelectPage_ = nullptr;
    UIPopupReviewPage* reviewPage_ = nullptr;
    UIPopupGameMenuPage* menuPage_ = nullptr;
    std::unique_ptr<HeaderPages> headerPages_;
    UIPopupShopBuyPiecePage* buyFoodPage_ = nullptr;
    // Must be non-null for touches to move toppings; the placement manager must allow it as well.
    UIPopupToppingPage* toppingPage_ = nullptr;
    engine::Node* buttonBar_ = nullptr;
    engine::Node* recipePanel_ = nullptr;
    // Visible during the opening, hidden when play starts, and shown again, shifted upwards, for
    // the tutorial.
    engine::Button* dummyButton_ = nullptr;
    SmartButton* recipeButton_ = nullptr;
    SmartButton* shareButton_ = nullptr;
    SmartButton* resetButton_ = nullptr;
    SmartButton* finishButton_ = nullptr;
    SmartButton* nextButton_ = nullptr;
    // Slot 0 belongs to level 1. The braces set every slot to null, so a lookup before the buttons
    // exist gives null.
    std::array<SmartButton*, GameConstant::RECIPE_LEVEL_COUNT> recipeButtons_{};
    engine::Sprite* background_ = nullptr;
    engine::Sprite* finishEffect_ = nullptr;
    engine::Sprite* cheersSprite_ = nullptr;
    engine::Sprite* cloth_ = nullptr;
    engine::Sprite* boxBase_ = nullptr;
    engine::Sprite* finishCloth_ = nullptr;
    engine::Sprite* boxCover_ = nullptr;
    engine::Sprite* boxSide_ = nullptr;
    engine::Sprite* boxSideBack_ = nullptr;
    // Null means no tutorial is running; it is cleared before the closing animation has ended.
    engine::Sprite* tutorialSprite_ = nullptr;
    // Decides between the continue offer (0 before the report) and the topping stage.
    int gameOverCount_ = 0;
    // True once the current touch has made its move, or if it could make none from the start.
    bool swipeConsumed_ = false;
    // Stays at the first contact point, so the swipe distance is measured over the whole touch and
    // slow movement adds up.
    engine::Vec2 touchStart_;
    // The one finger the scene follows; a second finger is ignored.
    int activeTouch_ = -1;
    // Set when the end-of-game sequence begins, so that a late END cannot start it twice.
    bool endOfGameStarted_ = false;
    // Keeps a second entry from replaying the opening and setting up the board again.
    bool started_ = false;
};
