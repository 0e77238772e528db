/*
 * Builds both views of the home screen at start-up and moves between them with relative
 * animations. init leaves the box view parked out of sight; the start button sends a tap to
 * showStartAnimation, which ends by opening the select page, and closing that page runs
 * hideStartAnimation to undo the same moves. An invisible full-screen button blocks the view
 * beneath from the first step until the way back is finished, so the moves can't overlap. The page
 * pointers also serve as open flags: they are null while a page is closed, and the handlers test
 * them before opening or closing.
 */
#include "scenes/TitleScene.h"

#include "scenes/HeaderPages.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuActions.h"

#include "app/Game.h"
#include "app/ShareTarget.h"
#include "board/UIHeaderNode.h"
#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "model/GameManager.h"
#include "pages/UIPopupGameSelectPage.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "platform/AdsManager.h"
#include "platform/CommonFunction.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr const char* kTag = "TitleScene";

// The pattern must hold exactly one int conversion. With index 3, "cloth_%02d.png" gives
// "cloth_03.png"; a name over 63 characters would be cut short, so a longer path needs a larger
// buffer.
std::string numbered(const char* pattern, int index) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

engine::Sprite* addFrameSprite(engine::Node* parent, const std::string& frame, engine::Vec2 position, int z,
                               engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

// Pages open at the screen's centre and slide in from the top.
void TitleScene::openPage(UICustomPage* page, int zOrder) {
    // The caller's pointer is null too in this case, so its open flag stays clear and the next tap
    // tries again.
    if (page == nullptr) {
        engine::Log::warn(kTag, "a page could not be made");
        return;
    }
    page->setPosition(Game::SCREEN_CENTER);
    addChild(page, zOrder);
    page->showFromTop(PAGE_SECONDS);
}

TitleScene* TitleScene::create() {
    return engine::createAutoreleased<TitleScene>();
}

// Defined here because the header only forward-declares HeaderPages, and the unique_ptr needs the
// complete type to delete it.
TitleScene::~TitleScene() = default;

// This and getAchievementPage go through headerPages_, which init creates, so neither may be
// called before init has run.
UIPopupShopPage* TitleScene::getShopPage() const {
    return headerPages_->getShopPage();
}

UIPopupAchievementPage* TitleScene::getAchievementPage() const {
    return headerPages_->getAchievementPage();
}

bool TitleScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    game_ = Game::getInstance();
    gameManager_ = &Game::gameManager();
    gameManager_->setParentNode(this);
    // Music that is already running from this file keeps playing, so a title rebuilt after a
    // language change doesn't start the tune over.
    AudioManager::getInstance().playBgm(MUSIC, true);
    HeaderPages::Hooks hooks;
    // The hooks are handed over before the header exists, and creating it may fail, so they read
    // the members when they run instead of capturing the pages or the header.
    hooks.rewardReceived = [this] {
        if (header_ != nullptr) {
            header_->refreshNewIcon();
        }
    };
    // The shop can be opened from the menu or from the select page; whichever lies beneath is
    // refreshed when it closes. Closed pages have null pointers, so a page on its way out is not
    // touched.
    hooks.shopClosed = [this] {
        if (menuPage_ != nullptr) {
            menuPage_->refresh();
        } else if (gameSelectPage_ != nullptr) {
            gameSelectPage_->refresh();
        }
    };
    headerPages_ = std::make_unique<HeaderPages>(*this, *gameManager_, PAGE_SECONDS, std::move(hooks));

    const engine::Vec2 center = Game::SCREEN_CENTER;
    const engine::Size screen = Game::SCREEN_SIZE;
    addFrameSprite(this, "bg_game.png", {center.x, 0}, 0, {0.5f, 0});

    // The blocker. Its scale factors are the screen's own width and height, so even an image one
    // unit wide and high would cover the screen. Its z of 3000 puts it over the header (2005) and
    // both groups (2000) but under the pages (3010 and up), which stay usable while it is shown.
    dummyButton_ = engine::Button::create(TAP_AREA_IMAGE, TAP_AREA_IMAGE, "", engine::Widget::TextureResType::Local);
    dummyButton_->setPosition(center);
    dummyButton_->setScale(screen.width, screen.height);
    dummyButton_->setOpacity(0);
    dummyButton_->setVisible(false);
    dummyButton_->setName("blocker");
    addChild(dummyButton_, TAP_AREA_Z);

    header_ = UIHeaderNode::create([this](engine::Ref* sender) { headerMenuBtnCallback(sender); },
                                   [this](engine::Ref* sender) { headerAchievementBtnCallback(sender); });
    if (header_ != nullptr) {
        // Half the header's height below the top edge: on a screen 960 high, a header 100 high
        // goes to y 910.
        header_->setPosition(center.x, screen.height - header_->getContentSize().height / 2);
        header_->setScore(gameManager_->getHighestScore());
        header_->setName("header");
        addChild(header_, HEADER_Z);
    }

    buildTitleGroup();
    buildLunchGroup();

    auto keys = std::make_unique<engine::KeyboardListener>();
    keys->onKeyReleased = [this](engine::KeyCode code) {
        if (code == engine::KeyCode::Back) {
            onBackKey();
        }
    };
    addKeyboardListener(std::move(keys));
    scheduleUpdate();
    return true;
}

// Everything of the title view hangs under one node, so the switch to the box view hides it with a
// single setVisible.
void TitleScene::buildTitleGroup() {
    const engine::Vec2 center = Game::SCREEN_CENTER;
    const engine::Size screen = Game::SCREEN_SIZE;
    titleGroup_ = engine::Node::create();
    titleGroup_->setName("title");
    addChild(titleGroup_, GROUP_Z);

    addFrameSprite(titleGroup_, "logo.png", {center.x, 0.75f * screen.height}, GROUP_Z);
    const engine::Vec2 text{center.x, 0.4f * screen.height};
    addAnimatedTitle(text);

    const engine::Vec2 middle = text + engine::Vec2{0, -135};
    // Each food's waits add up to 2.0 s and its hop takes 0.5 s, so all three repeat every 2.5 s
    // and never drift apart. Their first waits of 0.8, 1.2 and 1.6 s make the hops run left,
    // middle, right. A changed wait needs the opposite change in its partner.
    addHoppingFood("top_00.png", middle, 1.2, 0.8);
    addHoppingFood("top_01.png", middle + engine::Vec2{-95, 10}, 0.8, 1.2);
    addHoppingFood("top_01.png", middle + engine::Vec2{95, 10}, 1.6, 0.4);

    // TAP_AREA_Z counts only among the group's own children here. The group itself sits at 2000,
    // below the header at 2005, so the header's buttons lie above this full-screen one.
    startButton_ = SmartButton::create(TAP_AREA_IMAGE, TAP_AREA_IMAGE, "", engine::Widget::TextureResType::Local);
    startButton_->setPosition(center);
    startButton_->setScale(screen.width, screen.height);
    startButton_->setOpacity(0);
    startButton_->setName("start");
    startButton_->addClickEventListener([this](engine::Ref* sender) { gameSelectBtnCallback(sender); });
    titleGroup_->addChild(startButton_, TAP_AREA_Z);
}

// The title text shows through a stencil that grows from its left edge every 2.5 s: a wipe from
// left to right. The stencil's pivot is that left edge.
void TitleScene::addAnimatedTitle(engine::Vec2 position) {
    engine::Node* stencil = engine::Node::create();
    engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName("top_txt.png");
    const float width = mask->getContentSize().width;
    // The pivot is half the text's width left of its centre: for a centre at x 320 and a text 400
    // wide, x 120.
    stencil->setPosition(position.x - width / 2, position.y);
    mask->setAnchorPoint({0, 0.5f});
    stencil->addChild(mask, -1);
    // The zero-length first step snaps the width back to nothing; without it the mask would stay
    // at full size after the first pass and the wipe would show once only. One second of growing
    // and 1.5 s of rest make the same 2.5 s cycle as the foods.
    stencil->runAction(engine::repeatForever(
        engine::sequence({engine::scaleTo(0, 0, 1), engine::scaleTo(1.0, 1), engine::delay(1.5)})));

    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(1.0f);
    clip->setName("titleText");
    addFrameSprite(clip, "top_txt.png", position, GROUP_Z);
    titleGroup_->addChild(clip, GROUP_Z);
}

// The anchor is at the bottom centre, so the 15 percent stretch grows upwards while the food's
// base stays put, and the bounce back settles on the same spot.
void TitleScene::addHoppingFood(const char* frame, engine::Vec2 position, double before, double after) {
    engine::Sprite* food = addFrameSprite(titleGroup_, frame, position, GROUP_Z, {0.5f, 0});
    food->runAction(engine::repeatForever(
        engine::sequence({engine::delay(before), engine::scaleTo(0.2, 1, 1.15f),
                          engine::easeBounceOut(engine::scaleTo(0.3, 1)), engine::delay(after)})));
}

void TitleScene::buildLunchGroup() {
    const float centerX = Game::SCREEN_CENTER.x;
    lunchGroup_ = engine::Node::create();
    lunchGroup_->setName("lunch");
    addChild(lunchGroup_, GROUP_Z);

    cloth_ = addFrameSprite(lunchGroup_, numbered("cloth_%02d.png", gameManager_->getSelectedLunchMatIndex()), {}, 0,
                            {0.5f, 0});
    // Set only now because it needs the sprite's height. With the anchor at the bottom, a cloth
    // 300 high starts at y -300, its top edge just touching the screen's lower edge, and the show
    // animation lifts it to 0.
    cloth_->setPosition(centerX, -cloth_->getContentSize().height);
    cloth_->setName("cloth");

    boxGroup_ = engine::Node::create();
    // The group starts BOX_RISE too high and the sprites inside it sit at BOX_RISE as well: the
    // box begins at 200 and comes to rest at 100 once the group has moved down to 0.
    boxGroup_->setPosition(0, BOX_RISE);
    // Passes the group's opacity on to its sprites; without it the fades below would not reach the
    // box.
    boxGroup_->setCascadeOpacityEnabled(true);
    boxGroup_->setOpacity(0);
    boxGroup_->setName("box");
    lunchGroup_->addChild(boxGroup_, GROUP_Z);

    const engine::Vec2 place{centerX, BOX_RISE};
    const engine::Vec2 bottom{0.5f, 0};
    // The parts are created with the 00 pictures only to have sprites to place. The
    // changeLunchBoxImg call at the end puts in the selected box, so it must come after all four
    // exist.
    boxBase_ = addFrameSprite(boxGroup_, "box_base_00.png", place, 2000, bottom);
    boxSide_ = engine::Sprite::create("Game/game/box/box_side_00.png");
    boxSideBack_ = engine::Sprite::create("Game/game/box/box_side_00_back.png");
    for (engine::Sprite* side : {boxSide_, boxSideBack_}) {
        side->setAnchorPoint(bottom);
        side->setPosition(place);
        boxGroup_->addChild(side, 2005);
    }
    boxCover_ = addFrameSprite(boxGroup_, "box_cover_00.png", place, 2010, bottom);
    changeLunchBoxImg(gameManager_->getSelectedLunchBoxIndex());
}

// The four parts must change together or the box would mix two designs. Base and cover are frames
// of a loaded sheet while the sides are image files of their own, hence the two kinds of setter
// and the full paths.
void TitleScene::changeLunchBoxImg(int index) {
    boxBase_->setSpriteFrame(numbered("box_base_%02d.png", index));
    boxSide_->setTexture(numbered("Game/game/box/box_side_%02d.png", index));
    boxSideBack_->setTexture(numbered("Game/game/box/box_side_%02d_back.png", index));
    boxCover_->setSpriteFrame(numbered("box_cover_%02d.png", index));
}

// The rise and the descent each read the cloth's height when they start, so they cancel out as
// long as all cloth frames share one height.
void TitleScene::setClothFrame(int index) {
    cloth_->setSpriteFrame(numbered("cloth_%02d.png", index));
}

void TitleScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    AdsManager::getInstance().showBanner(BANNER_ID);
}

void TitleScene::onExitTransitionDidStart() {
    // Stops update() as soon as the scene begins to leave, so it no longer drives the ads and the
    // game manager while the next scene fades in.
    unscheduleAllCallbacks();
    engine::Scene::onExitTransitionDidStart();
}

void TitleScene::update(float dt) {
    AdsManager::getInstance().update(dt, this);
    gameManager_->update(dt);
    if (header_ != nullptr) {
        header_->update(dt);
    }
}

// A visible web view uses up the key and is merely hidden. In every other case the key goes to the
// ads manager; it closes none of this scene's pages.
void TitleScene::onBackKey() {
    CommonFunction& bridge = CommonFunction::getInstance();
    if (bridge.isWebViewVisible()) {
        bridge.hideWebView();
    } else {
        AdsManager::getInstance().showOtherAID();
    }
}

void TitleScene::gameSelectBtnCallback(engine::Ref*) {
    playButtonSound();
    // A kept game goes on in the box it was played in: there is nothing to choose.
    if (gameManager_->getKeptGame() != nullptr) {
        gameSelectPlayBtnCallback(nullptr);
        return;
    }
    showStartAnimation();
}

// Starts from the resting title view only. The page opens after 0.4 s, the box's 0.3 s move plus a
// 0.1 s pause, when the header's 0.2 s and the cloth's 0.3 s are over too.
void TitleScene::showStartAnimation() {
    // Comes first, so a second tap can't start the moves again; being relative, they would add up
    // and leave the header and cloth out of place.
    dummyButton_->setVisible(true);
    titleGroup_->setVisible(false);
    if (header_ != nullptr) {
        header_->runAction(engine::moveBy(0.2, {0, HEADER_RISE}));
    }
    cloth_->runAction(engine::easeExponentialOut(engine::moveBy(0.3, {0, cloth_->getContentSize().height})));
    boxGroup_->runAction(engine::parallel(
        {engine::fadeIn(0.2), engine::sequence({engine::moveBy(0.3, {0, -BOX_RISE}), engine::delay(0.1),
                                                engine::call([this] { showSelectPage(); })})}));
}

// Undoes showStartAnimation by the same distances, so it must run once for each show and only
// after those moves have ended. Both callers meet this: the select page opens, or fails to, as the
// last step of the show.
void TitleScene::hideStartAnimation() {
    if (header_ != nullptr) {
        header_->runAction(engine::moveBy(0.2, {0, -HEADER_RISE}));
    }
    cloth_->runAction(engine::moveBy(0.2, {0, -cloth_->getContentSize().height}));
    boxGroup_->runAction(engine::parallel({engine::fadeOut(0.2), engine::moveBy(0.2, {0, BOX_RISE})}));
    // The moves take 0.2 s and the title returns after 0.4 s. The blocker goes last, so no tap can
    // start a new show while things are still moving.
    runAction(engine::sequence({engine::delay(0.4), engine::call([this] {
                                    titleGroup_->setVisible(true);
                                    dummyButton_->setVisible(false);
                                })}));
}

void TitleScene::showSelectPage() {
    gameSelectPage_ = UIPopupGameSelectPage::create([this](engine::Ref* sender) { gameSelectCloseBtnCallback(sender); },
                                                    [this](engine::Ref* sender) { gameSelectPlayBtnCallback(sender); },
                                                    [this](int index) { gameSelectBoxBtnCallback(index); },
                                                    [this](int index) { gameSelectMatBtnCallback(index); },
                                                    [this](engine::Ref* sender) { menuBuyBtnCallback(sender); });
    // By now the title is hidden and the blocker is up, so simply returning would leave the player
    // with nothing to tap. That is why this page doesn't go through openPage.
    if (gameSelectPage_ == nullptr) {
        engine::Log::warn(kTag, "the game select page could not be made; back to the title view");
        hideStartAnimation();
        return;
    }
    gameSelectPage_->setPosition(Game::SCREEN_CENTER);
    gameSelectPage_->setName("gameSelect");
    addChild(gameSelectPage_, PAGE_Z);
    gameSelectPage_->showFromTop(PAGE_SECONDS);
}

void TitleScene::gameSelectBoxBtnCallback(int index) {
    gameManager_->setSelectedLunchBoxIndex(index);
    // Reads the index back from the manager, so the picture shows the choice it holds, not the one
    // tapped. The mat handler does the same.
    changeLunchBoxImg(gameManager_->getSelectedLunchBoxIndex());
}

void TitleScene::gameSelectMatBtnCallback(int index) {
    gameManager_->setSelectedLunchMatIndex(index);
    setClothFrame(gameManager_->getSelectedLunchMatIndex());
}

void TitleScene::gameSelectPlayBtnCallback(engine::Ref*) {
    // If the loading scene can't be made, the current view stays as it is and play can be tapped
    // again.
    if (LoadingScene* loading = LoadingScene::create()) {
        engine::Director::getInstance().replaceScene(loading, FADE_SECONDS);
    }
}

void TitleScene::gameSelectCloseBtnCallback(engine::Ref*) {
    if (gameSelectPage_ == nullptr) {
        return;
    }
    gameSelectPage_->hideToTop(true, PAGE_SECONDS);
    // Cleared at once, though the page is still sliding out: a second tap on close then returns
    // early, and hideStartAnimation is queued only once. The title can be tapped again 0.7 s after
    // the close, 0.3 s for the page and 0.4 s for the way back.
    gameSelectPage_ = nullptr;
    runAction(engine::sequence({engine::delay(PAGE_SECONDS), engine::call([this] { hideStartAnimation(); })}));
}

void TitleScene::headerMenuBtnCallback(engine::Ref*) {
    if (menuPage_ != nullptr) {
        return;
    }
    menuPage_ = UIPopupMenuPage::create([this](engine::Ref* sender) { menuCloseBtnCallback(sender); },
                                        [this](engine::Ref* sender) { menuBuyBtnCallback(sender); },
                                        [this](engine::Ref* sender) { menuSoundBtnCallback(sender); },
                                        [this](engine::Ref* sender) { menuOsusumeBtnCallback(sender); },
                                        [this](engine::Ref* sender) { menuShareBtnCallback(sender); },
                                        [this](engine::Ref* sender) { menuLangBtnCallback(sender); });
    openPage(menuPage_, PAGE_Z);
}

void TitleScene::menuCloseBtnCallback(engine::Ref*) {
    closePage(menuPage_);
}

void TitleScene::menuLangBtnCallback(engine::Ref*) {
    if (langSelectPage_ != nullptr) {
        return;
    }
    // The second callback's sender serves only as a yes or no: this scene stands for "changed",
    // null for "not changed". The page opens at 3015, above the menu at 3010, which stays open
    // beneath it.
    langSelectPage_ =
        UIPopupLangSelectPage::create([this](engine::Ref* sender) { langSelectCloseCallback(sender); },
                                      [this](bool changed) { langSelectChangeCallback(changed ? this : nullptr); });
    openPage(langSelectPage_, SHOP_Z);
}

void TitleScene::langSelectCloseCallback(engine::Ref*) {
    closePage(langSelectPage_);
}

void TitleScene::headerAchievementBtnCallback(engine::Ref*) {
    headerPages_->openAchievement(PAGE_Z);
}

void TitleScene::achievementCloseBtnCallback(engine::Ref*) {
    headerPages_->closeAchievement();
}

// Serves both the menu's and the select page's shop button; SHOP_Z lies above either page.
void TitleScene::menuBuyBtnCallback(engine::Ref*) {
    headerPages_->openShop(SHOP_Z);
}

void TitleScene::shopBuyBtnCallback(GameConstant::ItemType type, int index) {
    headerPages_->buy(type, index);
}

void TitleScene::shopCloseBtnCallback(engine::Ref*) {
    headerPages_->closeShop();
}

void TitleScene::menuSoundBtnCallback(engine::Ref*) {
    MenuActions::toggleSound(MUSIC);
}

void TitleScene::menuOsusumeBtnCallback(engine::Ref*) {
    MenuActions::openMoreApps();
}

void TitleScene::menuShareBtnCallback(engine::Ref*) {
    // share takes only the target, so the picture and text have to be set beforehand.
    game_->setGameShareInfo(LocaleManager::getInstance().getString("IMAGE_SHARE"), MenuActions::shareText());
    game_->share(ShareTarget::TWITTER);
}

void TitleScene::langSelectChangeCallback(engine::Ref* sender) {
    if (sender == nullptr) {
        langSelectCloseCallback(nullptr);
        return;
    }
    // Must come before the new title is made, because its init reads the score and the selected
    // box and mat from the manager. The open pages are not closed one by one; they leave with this
    // scene.
    gameManager_->reloadData();
    if (TitleScene* title = TitleScene::create()) {
        engine::Director::getInstance().replaceScene(title);
    }
}

void TitleScene::achievementReceiveBtnCallback(int index) {
    headerPages_->receiveAchievement(index);
}
