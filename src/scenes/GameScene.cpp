#include "scenes/GameScene.h"

#include "app/Game.h"
#include "board/ArrowKeys.h"
#include "board/FrameNames.h"
#include "board/UIBlockPuzzleNode.h"
#include "board/UIHeaderNode.h"
#include "model/GameManager.h"
#include "pages/UIPopupGameMenuPage.h"
#include "pages/UIPopupGameResultPage.h"
#include "pages/UIPopupToppingPage.h"
#include "platform/AdsManager.h"
#include "platform/CommonFunction.h"
#include "scenes/HeaderPages.h"
#include "services/AudioManager.h"
#include "storage/DataManager.h"
#include "ui/SmartButton.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace GameConstant;

namespace {

constexpr const char* kDummyImage = "Game/bg/bg_white.png";
constexpr int kButtonZ = 2000;

// `file` picks between an image file of its own (the box sides) and a named sprite frame (the
// cover and the finish cloth).
engine::Sprite* boxLayer(const std::string& name, bool file) {
    engine::Sprite* sprite = file ? engine::Sprite::create(name) : engine::Sprite::createWithSpriteFrameName(name);
    return sprite;
}

// Depth-first search that stops at the first hit. A hidden node ends the search of its whole
// subtree, so a visible button inside a hidden popup does not count.
bool anyWidgetTouchable(const engine::Node& node, const engine::Vec2& world) {
    if (!node.isVisible()) {
        return false;
    }
    if (const auto* widget = dynamic_cast<const engine::Widget*>(&node);
        widget != nullptr && widget->isTouchable(world)) {
        return true;
    }
    for (const engine::Node* child : node.getChildren()) {
        if (anyWidgetTouchable(*child, world)) {
            return true;
        }
    }
    return false;
}

} // namespace

GameScene* GameScene::create() {
    return engine::createAutoreleased<GameScene>();
}

GameScene::~GameScene() = default;

HeaderPages::Hooks GameScene::headerPageHooks() {
    HeaderPages::Hooks hooks;
    hooks.achievementOpening = [this] {
        setRestAnimation(false);
    };
    hooks.achievementClosed = [this] {
        restAnimationOnUnlessOver();
    };
    hooks.rewardReceived = [this] {
        header_->refreshNewIcon();
        if (resultPage_ != nullptr) {
            resultPage_->refresh();
        }
    };
    hooks.shopClosed = [this] {
        if (menuPage_ != nullptr) {
            menuPage_->refresh();
        } else if (resultPage_ != nullptr) {
            resultPage_->refresh();
            header_->runAction(engine::sequence({engine::delay(SLIDE_SECONDS), engine::show()}));
        }
    };
    return hooks;
}

UIPopupAchievementPage* GameScene::getAchievementPage() const {
    return headerPages_->getAchievementPage();
}

UIPopupShopPage* GameScene::getShopPage() const {
    return headerPages_->getShopPage();
}

bool GameScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    hub_ = Game::getInstance();
    gameManager_ = &Game::gameManager();
    toppingPlacement_ = gameManager_->getBlockToppingManager();
    pieces_ = gameManager_->getPieceManager();
    gameManager_->setParentNode(this);
    AudioManager::getInstance().playBgm(GAME_MUSIC, true);
    headerPages_ = std::make_unique<HeaderPages>(*this, *gameManager_, SLIDE_SECONDS, headerPageHooks());

    const engine::Vec2 centre = Game::SCREEN_CENTER;
    const engine::Size screen = Game::SCREEN_SIZE;
    background_ = engine::Sprite::createWithSpriteFrameName("bg_game.png");
    background_->setAnchorPoint({0.5f, 0});
    background_->setPosition(centre.x, 0);
    addChild(background_, BACKGROUND_Z);

    dummyButton_ = engine::Button::create(kDummyImage, kDummyImage);
    dummyButton_->addClickEventListener([this](engine::Ref* sender) { dummyBtnCallback(sender); });
    dummyButton_->setPosition(centre);
    dummyButton_->setScale(screen.width, screen.height);
    dummyButton_->setOpacity(0);
    addChild(dummyButton_, DUMMY_Z);

    header_ = UIHeaderNode::create([this](engine::Ref* sender) { headerMenuBtnCallback(sender); },
                                   [this](engine::Ref* sender) { headerAchievementBtnCallback(sender); });
    if (header_ == nullptr) {
        return false;
    }
    header_->setPosition(centre.x, screen.height + header_->getContentSize().height / 2);
    addChild(header_, HEADER_Z);
    header_->setScore(0);

    buildBox(gameManager_->getSelectedLunchBoxIndex(), gameManager_->getSelectedLunchMatIndex());
    buildButtonBar();
    addInput();
    scheduleUpdate();
    return true;
}

void GameScene::buildBox(int box, int cloth) {
    const float centreX = Game::SCREEN_CENTER.x;
    cloth_ = engine::Sprite::createWithSpriteFrameName(FrameNames::format("cloth_%02d.png", cloth));
    cloth_->setAnchorPoint({0.5f, 0});
    cloth_->setPosition(centreX, 0);
    addChild(cloth_, CLOTH_Z);
    boxBase_ = engine::Sprite::createWithSpriteFrameName(FrameNames::format("box_base_%02d.png", box));
    boxBase_->setAnchorPoint({0.5f, 0});
    boxBase_->setPosition(centreX, BOX_BOTTOM);
    addChild(boxBase_, BOX_BASE_Z);

    // Each layer copies the base's anchor and position, so the pictures line up and only the z
    // order sets them apart.
    const auto layOnBase = [this](engine::Sprite* sprite, int zOrder) {
        sprite->setAnchorPoint(boxBase_->getAnchorPoint());
        sprite->setPosition(boxBase_->getPosition());
        addChild(sprite, zOrder);
        return sprite;
    };
    boxSide_ = layOnBase(boxLayer(FrameNames::format("Game/game/box/box_side_%02d.png", box), true), BOX_SIDE_Z);
    boxSideBack_ =
        layOnBase(boxLayer(FrameNames::format("Game/game/box/box_side_%02d_back.png", box), true), BOX_SIDE_BACK_Z);
    boxCover_ = layOnBase(boxLayer(FrameNames::format("box_cover_%02d.png", box), false), BOX_COVER_Z);
    finishCloth_ = layOnBase(boxLayer(FrameNames::format("finish_cloth_%02d.png", cloth), false), FINISH_CLOTH_Z);
    // Transparent from the start, since it lies in front of the box and the board.
    finishCloth_->setOpacity(0);
}

void GameScene::buildButtonBar() {
    buttonBar_ = engine::Node::create();
    // With cascading opacity, fading the bar fades its buttons too.
    buttonBar_->setCascadeOpacityEnabled(true);
    // Hidden until startPlay, so that no command can be tapped before the board is set up.
    buttonBar_->setVisible(false);
    addChild(buttonBar_, BUTTON_BAR_Z);
    // The handler is a member pointer, so one lambda builds and wires all four buttons.
    const auto addButton = [this](const char* image, engine::Vec2 position, void (GameScene::*handler)(engine::Ref*)) {
        SmartButton* button = SmartButton::create(image, image, "", engine::Widget::TextureResType::Plist);
        button->setPosition(position);
        button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        buttonBar_->addChild(button, kButtonZ);
        return button;
    };
    // The positions are chained from the cloth: relative to its x the buttons stand at -255, -145,
    // -35 and +235, with finish 25 higher than the rest. Moving one moves those derived from it.
    const engine::Vec2 recipe = cloth_->getPosition() + engine::Vec2{-255, cloth_->getContentSize().height + 5};
    recipeButton_ = addButton("btn_recipe_off.png", recipe, &GameScene::recipeBtnCallback);
    shareButton_ = addButton("btn_share_off.png", recipe + engine::Vec2{110, 0}, &GameScene::shareBtnCallback);
    resetButton_ = addButton("btn_reset_off.png", shareButton_->getPosition() + engine::Vec2{110, 0},
                             &GameScene::resetBtnCallback);
    finishButton_ = addButton("btn_finish_off.png", resetButton_->getPosition() + engine::Vec2{270, 25},
                              &GameScene::finishBtnCallback);
}

void GameScene::addInput() {
    auto keys = std::make_unique<engine::KeyboardListener>();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        // Keys that give no direction are ignored.
        if (const auto direction = swipeForArrowKey(key)) {
            swipe(*direction);
        }
    };
    keys->onKeyReleased = [this](engine::KeyCode key) {
        onKeyReleased(key);
    };
    addKeyboardListener(std::move(keys));

    auto touches = std::make_unique<engine::TouchListener>();
    // The touch is not swallowed, so other listeners can still receive it.
    touches->swallowTouches = false;
    touches->onTouchBegan = [this](const engine::Touch& touch) {
        return onTouchBegan(touch);
    };
    touches->onTouchMoved = [this](const engine::Touch& touch) {
        onTouchMoved(touch);
    };
    touches->onTouchEnded = [this](const engine::Touch& touch) {
        onTouchEnded(touch);
    };
    touches->onTouchCancelled = [this](const engine::Touch& touch) {
        onTouchCancelled(touch);
    };
    addTouchListener(std::move(touches));
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
}

void GameScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    // A scene that enters again (it never does in the game) keeps the game it has.
    if (!started_) {
        started_ = true;
        if (!resumeKeptGame()) {
            showStartAnimation();
        }
    }
}

void GameScene::onExit() {
    engine::Scene::onExit();
}

void GameScene::onExitTransitionDidStart() {
    // The scheduled callbacks stop as the leaving transition starts, so update no longer drives a
    // game that is on its way out.
    unscheduleAllCallbacks();
    engine::Scene::onExitTransitionDidStart();
}

void GameScene::update(float dt) {
    AdsManager::getInstance().update(dt, this);
    gameManager_->update(dt);
    header_->update(dt);
}

// Null when the board has no view or its view is of another type.
UIBlockPuzzleNode* GameScene::getBoardView() const {
    return dynamic_cast<UIBlockPuzzleNode*>(gameManager_->getBlockPuzzleManager()->getView());
}

engine::Vec2 GameScene::getBoardPosition() const {
    return boxBase_->getPosition() + engine::Vec2{0, BOARD_ABOVE_BOX};
}

// Levels count from 1 and the array from 0: level 1 reads slot 0, and a level outside the range
// gives null.
SmartButton* GameScene::getRecipeFoodButton(int level) const {
    return level >= 1 && level <= RECIPE_LEVEL_COUNT ? recipeButtons_[level - 1] : nullptr;
}

// Timeline in seconds: the cover rises from 0 to 0.3 while fading from 0.1, the sides fade from
// 0.3 to 0.6, the header slides in from 0.6 to 0.8, and startPlay runs at 0.9. The steps are tied
// together by these delays alone, so changing one means adjusting the others.
void GameScene::showStartAnimation() {
    boxCover_->runAction(engine::parallel(
        {engine::moveBy(0.3, {0, 200}), engine::sequence({engine::delay(0.1), engine::fadeOut(0.2)})}));
    for (engine::Sprite* side : {boxSide_, boxSideBack_}) {
        side->runAction(engine::sequence({engine::delay(0.3), engine::fadeOut(0.3)}));
    }
    header_->runAction(
        engine::sequence({engine::delay(0.6), engine::moveBy(0.2, {0, -header_->getContentSize().height}),
                          engine::delay(0.1), engine::call([this] { startPlay(); })}));
}

void GameScene::startPlay() {
    // The status callback is handed over before the board starts, so no report from the start is
    // missed.
    gameManager_->setupBlockPuzzle(this, getBoardPosition(), BOARD_Z,
                                   [this](GameStatus status) { changeGameStatusCallback(status); });
    gameManager_->startBlockPuzzle();
    buttonBar_->setVisible(true);
    // Must come before the tutorial check, since showTutorial makes the dummy button visible
    // again.
    dummyButton_->setVisible(false);
    if (!DataManager::getInstance().loadData(TUTORIAL_DONE_KEY, false, true)) {
        showTutorial();
    }
}

// The differences are start minus current, so a positive dx is a move to the left. From (300, 200)
// to (180, 350), dx is 120 and the result is LEFT, although the finger went further vertically. A
// distance of 99.9 truncates to 99 and is not enough.
int GameScene::getMoveDirection(const engine::Vec2& start, const engine::Vec2& current) {
    const int dx = static_cast<int>(start.x - current.x);
    if (std::abs(dx) >= SWIPE_THRESHOLD) {
        return dx > 0 ? LEFT : RIGHT;
    }
    const int dy = static_cast<int>(start.y - current.y);
    if (std::abs(dy) >= SWIPE_THRESHOLD) {
        return dy > 0 ? DOWN : UP;
    }
    return NO_DIRECTION;
}

bool GameScene::onTouchBegan(const engine::Touch& touch) {
    if (activeTouch_ >= 0) {
        return false;
    }
    touchStart_ = touch.location;
    // Starting as consumed means that a touch which began while the board could not move never
    // becomes a swipe, even if the board is ready before the finger lifts.
    swipeConsumed_ = true;
    bool claim = false;
    if (gameManager_->canMovePuzzle()) {
        swipeConsumed_ = false;
        claim = true;
    } else {
        // With the board locked, a touch is claimed only to drag a topping.
        claim = toppingPage_ != nullptr && toppingPlacement_->isEnabledMovingTopping();
    }
    // An unclaimed touch leaves activeTouch_ free for the next finger.
    if (claim) {
        activeTouch_ = touch.id;
    }
    return claim;
}

void GameScene::onTouchMoved(const engine::Touch& touch) {
    if (touch.id != activeTouch_) {
        return;
    }
    const engine::Vec2 current = touch.location;
    if (!swipeConsumed_) {
        const int direction = getMoveDirection(touchStart_, current);
        if (direction != NO_DIRECTION) {
            gameManager_->moveBlockPuzzle(static_cast<MoveDirection>(direction));
            // One touch makes at most one move; the finger must lift and begin again for another.
            swipeConsumed_ = true;
            showNextTutorial();
        }
    }
    // Until the touch is consumed it may still become a swipe, so it does not drag a topping.
    if (swipeConsumed_ && toppingPage_ != nullptr && toppingPlacement_->isEnabledMovingTopping()) {
        toppingPlacement_->changeToppingPosition(current);
    }
}

// The final position is handled as a move first, so a quick flick whose threshold is first crossed
// at release still counts. Only then is the finger let go, because onTouchMoved ignores touches
// that are not active.
void GameScene::onTouchEnded(const engine::Touch& touch) {
    onTouchMoved(touch);
    onTouchCancelled(touch);
}

void GameScene::onTouchCancelled(const engine::Touch& touch) {
    if (touch.id == activeTouch_) {
        activeTouch_ = -1;
    }
}

bool GameScene::isBoardUncovered() const {
    // The board position is in the scene's coordinates, while the touch test takes world
    // coordinates.
    return !anyWidgetTouchable(*this, convertToWorldSpace(getBoardPosition()));
}

void GameScene::swipe(int direction) {
    // A key is a swipe only where a finger could make one: nothing lies over the board.
    if (!gameManager_->canMovePuzzle() || !isBoardUncovered()) {
        return;
    }
    gameManager_->moveBlockPuzzle(static_cast<MoveDirection>(direction));
    showNextTutorial();
}

void GameScene::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) {
        return;
    }
    CommonFunction& platform = CommonFunction::getInstance();
    // An open web view takes the back key first, and nothing else happens on that press.
    if (platform.isWebViewVisible()) {
        platform.hideWebView();
        return;
    }
    // The back key never leaves the scene.
    AdsManager::getInstance().showOtherAID();
}

void GameScene::changeGameStatusCallback(GameStatus status) {
    switch (status) {
    case MOVE_DONE:
        // The score is added to the header's value, not set in its place.
        header_->addScore(gameManager_->getCurrScore());
        break;
    case END: {
        // Every END is counted, even one that is then ignored. The first finds 0 and offers to
        // continue; the next finds 1 and goes to the topping stage.
        const int before = gameOverCount_++;
        if (endOfGameStarted_) {
            break;
        }
        if (before == 0) {
            offerContinue();
        } else {
            startTopping();
        }
        break;
    }
    default:
        break;
    }
}

void GameScene::showTutorial() {
    const engine::Vec2 finish = finishButton_->getPosition();
    tutorialSprite_ = engine::Sprite::createWithSpriteFrameName("tutorial_00.png");
    // The tag holds the number of the picture on show, and showNextTutorial counts on from it.
    tutorialSprite_->setTag(0);
    tutorialSprite_->setPosition(Game::SCREEN_CENTER.x, finish.y);
    addChild(tutorialSprite_, TUTORIAL_Z);
    dummyButton_->setVisible(true);
    // The tutorial advances by swipes, so the dummy button is moved up off its central place. With
    // finish.y 800, a finish button 60 high and a screen centre at 500, it is centred at 770 + 500
    // = 1270.
    dummyButton_->setPosition(Game::SCREEN_CENTER.x,
                              finish.y - finishButton_->getContentSize().height / 2 + Game::SCREEN_CENTER.y);
}

void GameScene::showNextTutorial() {
    if (tutorialSprite_ == nullptr) {
        return;
    }
    // With four pictures, three swipes lead from tag 0 to tag 3; the fourth gives 4 and ends the
    // tutorial.
    const int next = tutorialSprite_->getTag() + 1;
    if (next < TUTORIAL_PICTURES) {
        tutorialSprite_->setSpriteFrame(FrameNames::format("tutorial_%02d.png", next));
        tutorialSprite_->setTag(next);
        return;
    }
    tutorialSprite_->runAction(engine::sequence({engine::easeBackIn(engine::scaleTo(0.2, 0)), engine::removeSelf()}));
    // The sprite removes itself after shrinking. Clearing the pointer now keeps a swipe made
    // meanwhile from ending the tutorial twice.
    tutorialSprite_ = nullptr;
    dummyButton_->setPosition(Game::SCREEN_CENTER);
    dummyButton_->setVisible(false);
    // Saved only after the last picture, so a tutorial broken off earlier is shown again in the
    // next game.
    DataManager::getInstance().saveData(TUTORIAL_DONE_KEY, true, true);
}

// A tap on the empty area brings back or closes whatever is waiting, in a fixed order: a hidden
// result page, then the open recipe panel, then a hidden topping page. If none applies, the tap
// has no effect.
void GameScene::dummyBtnCallback(engine::Ref*) {
    if (resultPage_ != nullptr && !resultPage_->isVisible()) {
        resultPage_->show();
        header_->setVisible(true);
        return;
    }
    // A panel that is still animating is not closed.
    if (recipePanel_ != nullptr && recipePanel_->isVisible() && recipePanel_->getNumberOfRunningActions() == 0) {
        recipePanel_->setVisible(false);
        dummyButton_->setVisible(false);
        return;
    }
    if (toppingPage_ != nullptr && !toppingPage_->isVisible()) {
        toppingPage_->show();
    }
}
