/*
 * Runs the wait before a game. init builds the whole screen at once with the start button and
 * check boxes hidden, then starts the gauge and an equally long delay that reveals them. The two
 * check boxes share one spot and at most one is visible, matching the game manager's random
 * setting. The banner shows once the entering transition ends and hides when the leaving one
 * starts, and the start button replaces this scene with the game scene.
 */
#include "scenes/LoadingScene.h"

#include "scenes/GameScene.h"

#include "app/Game.h"
#include "engine/core/Actions.h"
#include "engine/core/Animation.h"
#include "engine/core/Button.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/ProgressBar.h"
#include "engine/core/Sprite.h"
#include "model/GameManager.h"
#include "model/PieceManager.h"
#include "platform/AdsManager.h"
#include "services/AudioManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include <memory>

namespace {

engine::Sprite* addFrameSprite(engine::Node* parent, const char* frame, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

LoadingScene* LoadingScene::create() {
    return engine::createAutoreleased<LoadingScene>();
}

bool LoadingScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    gameManager_ = &Game::gameManager();
    gameManager_->setParentNode(this);
    AudioManager::getInstance().playBgm(MUSIC, true);

    const float centerX = Game::SCREEN_CENTER.x;
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("bg_game.png");
    // Anchored at the middle of its bottom edge, so the picture stands on the bottom of the screen
    // whatever its height.
    background->setAnchorPoint({0.5f, 0});
    background->setPosition(centerX, 0);
    addChild(background, 0);

    // The rest of the layout hangs from this point: the gauge lands at height - 710, the start
    // button at height - 800 and the check boxes at height - 880.
    const engine::Vec2 frame{centerX, Game::SCREEN_SIZE.height - 650};
    addFrameSprite(this, "frame_lording.png", frame, ELEMENT_Z);
    engine::Sprite* caption = addFrameSprite(this, "txt_loading_00.png", frame, ELEMENT_Z);
    caption->setName("caption");
    // Four frames of 0.3 s make a round of 1.2 s, repeated for as long as the scene lives, also
    // after the gauge is full.
    caption->runAction(engine::repeatForever(engine::animate(engine::Animation::fromFrameNames(
        {"txt_loading_00.png", "txt_loading_01.png", "txt_loading_02.png", "txt_loading_03.png"},
        CAPTION_FRAME_SECONDS))));

    const engine::Vec2 gaugePlace = frame + engine::Vec2{0, -60};
    addFrameSprite(this, "gauge_base.png", gaugePlace, ELEMENT_Z);
    gauge_ = engine::ProgressBar::create(engine::Sprite::createWithSpriteFrameName("gauge.png"));
    gauge_->setType(engine::ProgressBar::Type::Bar);
    // A midpoint at x 0 and a change rate of 1 across and 0 up make the bar grow from its left end
    // at full height.
    gauge_->setMidpoint({0, 0});
    gauge_->setBarChangeRate({1, 0});
    gauge_->setPercentage(0);
    gauge_->setPosition(gaugePlace);
    gauge_->setName("gauge");
    addChild(gauge_, ELEMENT_Z);
    // Goes from 0 to 100 evenly, so it stands at 50 after 3.5 s. The start button's delay uses the
    // same constant, which keeps the full gauge and the button together.
    gauge_->runAction(engine::progressTo(WAIT_SECONDS, 100));

    startButton_ =
        SmartButton::create("btn_ready_start.png", "btn_ready_start.png", "", engine::Widget::TextureResType::Plist);
    startButton_->setPosition(frame + engine::Vec2{0, -150});
    startButton_->setVisible(false);
    startButton_->setName("start");
    startButton_->addClickEventListener([this](engine::Ref* sender) { startBtnCallback(sender); });
    addChild(startButton_, BUTTON_Z);
    startButton_->runAction(
        engine::sequence({engine::delay(WAIT_SECONDS), engine::call([this] { showStartButton(); })}));

    const engine::Vec2 checkPlace = startButton_->getPosition() + engine::Vec2{0, -80};
    checkBoxOff_ =
        engine::Button::create("checkbox_off.png", "checkbox_off.png", "", engine::Widget::TextureResType::Plist);
    checkBoxOn_ =
        engine::Button::create("checkbox_on.png", "checkbox_on.png", "", engine::Widget::TextureResType::Plist);
    checkBoxOff_->setName("randomOff");
    checkBoxOn_->setName("randomOn");
    // Both boxes share one handler, which tells them apart by the sender.
    for (engine::Button* box : {checkBoxOff_, checkBoxOn_}) {
        box->setPosition(checkPlace);
        box->setVisible(false);
        box->addClickEventListener([this](engine::Ref* sender) { randomBtnCallback(sender); });
        addChild(box, BUTTON_Z);
    }

    auto keys = std::make_unique<engine::KeyboardListener>();
    keys->onKeyReleased = [](engine::KeyCode) {
        AdsManager::getInstance().showOtherAID();
    };
    addKeyboardListener(std::move(keys));
    scheduleUpdate();
    return true;
}

// Without a bought piece, or with a kept game, both boxes stay hidden. Otherwise exactly one
// shows: with the random option on, checkBoxOff_ is hidden and checkBoxOn_ takes the opposite
// state.
void LoadingScene::showStartButton() {
    startButton_->setVisible(true);
    // A kept game goes on with the recipe it was played with.
    if (gameManager_->getPieceManager()->haveBoughtPiece() && gameManager_->getKeptGame() == nullptr) {
        checkBoxOff_->setVisible(!gameManager_->isRandomPiece());
        checkBoxOn_->setVisible(!checkBoxOff_->isVisible());
    }
}

void LoadingScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    AdsManager::getInstance().showBanner(BANNER_ID);
}

void LoadingScene::onExitTransitionDidStart() {
    // Also ends the per-frame update scheduled in init, so this scene stops driving the ad and
    // game managers while it fades out.
    unscheduleAllCallbacks();
    engine::Scene::onExitTransitionDidStart();
    AdsManager::getInstance().hideBanner(BANNER_ID);
}

void LoadingScene::update(float dt) {
    AdsManager::getInstance().update(dt, this);
    gameManager_->update(dt);
}

void LoadingScene::randomBtnCallback(engine::Ref* sender) {
    playButtonSound();
    // Only the visible box can be pressed, so the sender gives the new state: a press on
    // checkBoxOff_ hides it, shows checkBoxOn_ and stores true.
    const bool turnOn = sender == checkBoxOff_;
    checkBoxOff_->setVisible(!turnOn);
    checkBoxOn_->setVisible(turnOn);
    gameManager_->setRandomPiece(checkBoxOn_->isVisible());
}

void LoadingScene::startBtnCallback(engine::Ref*) {
    playButtonSound();
    // The random option is not tested here. The shuffle comes before the game scene is created, so
    // that scene starts from the settled selection.
    if (gameManager_->getKeptGame() == nullptr) {
        gameManager_->shuffleSelectedPiece();
    }
    // If no scene is made, this one stays and the button can be pressed again, which shuffles once
    // more.
    if (engine::Scene* game = GameScene::create()) {
        engine::Director::getInstance().replaceScene(game, FADE_SECONDS);
    }
}
