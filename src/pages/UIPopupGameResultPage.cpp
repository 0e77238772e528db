/*
 * Shows the finished game's score, rank and points, with buttons that pass the player's choice to
 * callbacks given by the owner. setup() builds the page from the game manager's current values;
 * afterwards the score stays fixed, update() polls the rank and refresh() rereads the points.
 * Buttons made by addButton() lead to a member handler, which plays the sound and runs the stored
 * callback through answer(). shownRank_ holds the rank last drawn, so the label is rewritten only
 * on a change.
 */
#include "pages/UIPopupGameResultPage.h"

#include "pages/PageStyle.h"

#include "app/Game.h"
#include "model/GameManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <string>

using PageStyle::kContentZ;
using PageStyle::kPointColor;
using PageStyle::kTitleZ;

namespace {

constexpr float kPointSize = 26;
constexpr float kNumberGap = 40;

engine::Sprite* frameSprite(const char* name, engine::Vec2 position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    sprite->setPosition(position);
    return sprite;
}

// A rank of 0 is treated as not known yet and reads "---"; 12 reads "12".
std::string rankText(int rank) {
    return rank == 0 ? "---" : std::to_string(rank);
}

} // namespace

// The page is returned hidden and has to be shown by the owner; a failed creation or setup gives
// null.
UIPopupGameResultPage* UIPopupGameResultPage::create(Callback close, Callback retry, Callback shop, Callback title,
                                                     Callback moreApps, Callback share) {
    auto* page = engine::createAutoreleased<UIPopupGameResultPage>();
    if (page == nullptr || !page->setup(std::move(close), std::move(retry), std::move(shop), std::move(title),
                                        std::move(moreApps), std::move(share))) {
        return nullptr;
    }
    page->hide(false);
    return page;
}

bool UIPopupGameResultPage::setup(Callback close, Callback retry, Callback shop, Callback title, Callback moreApps,
                                  Callback share) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::SMALL, std::move(close));
    setBgBtnOpacity(0);
    gameManager_ = &Game::gameManager();
    retry_ = std::move(retry);
    shop_ = std::move(shop);
    title_ = std::move(title);
    moreApps_ = std::move(moreApps);
    share_ = std::move(share);
    elapsed_ = 0;
    shownRank_ = gameManager_->getCurrRank();

    engine::Node* base = getBaseNode();
    base->addChild(frameSprite("ttl_score.png", {-100, 200}), kTitleZ);
    engine::Sprite* scoreCaption = frameSprite("gameover_score.png", {-40, 155});
    // Captions end at x -40 and the numbers start 40 further right, at 0, so both lines stay
    // aligned however many digits they have.
    scoreCaption->setAnchorPoint({1, 0.5f});
    base->addChild(scoreCaption, kContentZ);
    engine::Sprite* rankCaption = frameSprite("gameover_ranking.png", {-40, 115});
    rankCaption->setAnchorPoint({1, 0.5f});
    base->addChild(rankCaption, kContentZ);

    scoreLabel_ = engine::LabelAtlas::create(std::to_string(gameManager_->getCurrScore()), "Game/game/num_score.png",
                                             20, 28, '0');
    scoreLabel_->setAnchorPoint({0, 0.5f});
    scoreLabel_->setPosition(scoreCaption->getPosition() + engine::Vec2{kNumberGap, 0});
    base->addChild(scoreLabel_, kContentZ);
    // The atlas starts at ',' so that it covers the dashes of an unknown rank as well as the
    // digits: counted from 0, '-' is cell 1 and '0' is cell 4. The score needs digits only and
    // starts at '0'.
    rankLabel_ = engine::LabelAtlas::create(rankText(shownRank_), "Game/game/num_ranking_numer.png", 16, 22, ',');
    rankLabel_->setAnchorPoint({0, 0.5f});
    rankLabel_->setPosition(rankCaption->getPosition() + engine::Vec2{kNumberGap, 0});
    base->addChild(rankLabel_, kContentZ);

    // The stamp is placed at its final spot but stays hidden until showBestScoreImg() flies it in.
    bestStamp_ = frameSprite("stamp_best.png", {165, 160});
    bestStamp_->setVisible(false);
    base->addChild(bestStamp_, kContentZ);

    shopButton_ = addButton("btn_shop_off.png", {0, 60}, &UIPopupGameResultPage::buyBtnCallback);
    pointLabel_ = engine::Label::createWithTTF("", Game::FONT_HELVETICA, kPointSize);
    pointLabel_->setTextColor(kPointColor);
    pointLabel_->setPosition(shopButton_->getPosition() + engine::Vec2{10, -50});
    base->addChild(pointLabel_, kContentZ);
    pointIcon_ = engine::Sprite::createWithSpriteFrameName("icon_point.png");
    pointIcon_->setAnchorPoint({1, 0.5f});
    base->addChild(pointIcon_, kContentZ);
    // The label and the icon must both exist by now, because showPoints() measures the one to
    // place the other.
    showPoints("%dpt");

    moreAppsButton_ = addButton("btn_moreapp_off.png", {0, -40}, &UIPopupGameResultPage::osusumeBtnCallback);
    titleButton_ = addButton("btn_top_off.png", {-125, -40}, &UIPopupGameResultPage::topBtnCallback);
    shareButton_ = addButton("btn_tweet_off.png", {125, -40}, &UIPopupGameResultPage::shareBtnCallback);
    retryButton_ = addButton("btn_retry.png", {0, -140}, &UIPopupGameResultPage::playBtnCallback);
    scheduleUpdate();
    ready_ = true;
    return true;
}

// Ties a button to one of the page's handlers through a member pointer. The same image serves as
// normal and pressed, and there is none for disabled.
SmartButton* UIPopupGameResultPage::addButton(const char* image, engine::Vec2 position,
                                              void (UIPopupGameResultPage::*handler)(engine::Ref*)) {
    SmartButton* button = SmartButton::create(image, image, "", engine::Widget::TextureResType::Plist);
    button->setPosition(position);
    button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    getBaseNode()->addChild(button, kContentZ);
    return button;
}

// The format must take exactly one int, the coin count; text beyond 31 characters is cut off.
void UIPopupGameResultPage::showPoints(const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, gameManager_->getCoin());
    pointLabel_->setString(text);
    const engine::Vec2 at = pointLabel_->getPosition();
    // The icon's right edge goes 5 to the left of the centred text and is worked out anew because
    // the width changes with the number: a text 60 wide at x 10 puts it at 10 - (5 + 30) = -25.
    pointIcon_->setPosition(at.x - (5 + pointLabel_->getContentSize().width / 2), at.y);
}

// Flies the stamp in along a curve and keeps the dummy button visible until it lands.
void UIPopupGameResultPage::showBestScoreImg(float duration) {
    engine::Button* dummy = getDummyButton();
    dummy->stopAllActions();
    dummy->setVisible(true);
    // Read before the first move displaces the stamp, so that the curve can end at this spot.
    const engine::Vec2 rest = bestStamp_->getPosition();
    const float cx = Game::SCREEN_CENTER.x;
    bestStamp_->stopAllActions();
    // The instant move comes before the show, so the stamp is first seen at its starting point.
    // With a centre x of 320 and a rest at (165, 160), it starts at (485, 360) and bends by way of
    // (357, 280) and (261, 220).
    bestStamp_->runAction(engine::sequence(
        {engine::moveBy(0, {cx, 200}), engine::show(),
         engine::bezierTo(duration, {rest.x + 0.6f * cx, rest.y + 120}, {rest.x + 0.3f * cx, rest.y + 60}, rest),
         engine::call([dummy] { dummy->setVisible(false); })}));
}

// Has to be called when the points change while the page is open, since update() looks only at the
// rank.
void UIPopupGameResultPage::refresh() {
    showPoints("%dpt");
}

// Frame times add up until the interval is reached, then the rank is read once and the count
// restarts from 0. With an interval of 1 second and frames of 0.4, the third frame does the check.
void UIPopupGameResultPage::update(float dt) {
    if (elapsed_ + dt < RANK_CHECK_SECONDS) {
        elapsed_ += dt;
        return;
    }
    elapsed_ = 0;
    const int rank = gameManager_->getCurrRank();
    if (rank != shownRank_) {
        showRank(rank);
    }
}

void UIPopupGameResultPage::showRank(int rank) {
    // Remembering the rank here keeps the next check from redrawing the same number.
    shownRank_ = rank;
    // Once known, a rank that falls back to 0 reads "0", as the header's does.
    rankLabel_->setString(std::to_string(rank));
}

namespace {

// The sound plays even when the owner gave no callback, and the callback receives null, not the
// pressed button.
void answer(const UIPopupPage::Callback& callback) {
    playButtonSound();
    if (callback) {
        callback(nullptr);
    }
}

} // namespace

void UIPopupGameResultPage::playBtnCallback(engine::Ref*) {
    answer(retry_);
}

void UIPopupGameResultPage::buyBtnCallback(engine::Ref*) {
    answer(shop_);
}

void UIPopupGameResultPage::topBtnCallback(engine::Ref*) {
    answer(title_);
}

void UIPopupGameResultPage::osusumeBtnCallback(engine::Ref*) {
    answer(moreApps_);
}

void UIPopupGameResultPage::shareBtnCallback(engine::Ref*) {
    answer(share_);
}
