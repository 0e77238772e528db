/*
 * Builds and runs a strip with menu and achievement buttons, a score that rolls towards its target
 * and a rank that is read again at intervals. setup creates the nodes once and places them
 * relative to the head line. addScore sets only a target and a speed; the rolling and the rank
 * polling happen in update, so both stand still unless it is called. Button presses go to the
 * callbacks given to create, or to the leaderboard.
 */
#include "board/UIHeaderNode.h"

#include "app/Game.h"
#include "model/GameManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const engine::Color4B kGainColor{105, 76, 42, 255};
constexpr float kGainFontSize = 28.0f;
constexpr const char* kTouchAreaImage = "Game/bg/bg_black.png";

SmartButton* createButton(const char* frame) {
    return SmartButton::create(frame, frame, "", engine::Widget::TextureResType::Plist);
}

engine::Sprite* addSprite(engine::Node* parent, const char* frame, engine::Vec2 position, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

UIHeaderNode* UIHeaderNode::create(Callback menu, Callback achievement) {
    UIHeaderNode* header = engine::createAutoreleased<UIHeaderNode>();
    if (header != nullptr && !header->setup(std::move(menu), std::move(achievement))) {
        // The release pool frees it.
        return nullptr;
    }
    return header;
}

UIHeaderNode::~UIHeaderNode() = default;

bool UIHeaderNode::setup(Callback menu, Callback achievement) {
    gameManager_ = &Game::gameManager();
    menu_ = std::move(menu);
    achievement_ = std::move(achievement);
    shownScore_ = 0;
    targetScore_ = 0;
    rollSpeed_ = 0;
    rankTimer_ = 0;
    // Needs gameManager_ from above and has to come before buildRank, which prints shownRank_.
    shownRank_ = currentRank();
    setContentSize({Game::SCREEN_SIZE.width, HEIGHT});

    headLine_ = addSprite(this, "head_line.png", {0, -25}, 0);
    const engine::Vec2 line = headLine_->getPosition();

    menuButton_ = createButton("btn_menu_off.png");
    menuButton_->setPosition(line + engine::Vec2{-250, 10});
    menuButton_->setName("menu");
    menuButton_->addClickEventListener([this](engine::Ref* sender) { menuBtnCallback(sender); });
    addChild(menuButton_, ELEMENT_Z);

    buildScore(line);
    buildRank(line);

    achievementButton_ = createButton("btn_achievement.png");
    achievementButton_->setPosition(line + engine::Vec2{250, 20});
    achievementButton_->setName("achievement");
    achievementButton_->addClickEventListener([this](engine::Ref* sender) { achievementBtnCallback(sender); });
    addChild(achievementButton_, ELEMENT_Z);

    const engine::Size buttonSize = achievementButton_->getContentSize();
    // The button's top right corner, counted from its centre. The mark's own top right corner is
    // pinned 10 units inside it, so a larger mark grows inwards.
    const engine::Vec2 topRight =
        achievementButton_->getPosition() + engine::Vec2{buttonSize.width / 2, buttonSize.height / 2};
    newMark_ = addSprite(this, "caution.png", topRight + engine::Vec2{-10, -10}, MARK_Z);
    newMark_->setAnchorPoint({1, 1});
    newMark_->setName("new");
    refreshNewIcon();

    Game::getInstance()->getLeaderboardRanking(GameManager::LEADERBOARD);
    return true;
}

void UIHeaderNode::buildScore(engine::Vec2 line) {
    scoreGroup_ = engine::Node::create();
    scoreGroup_->setName("score");
    addChild(scoreGroup_, ELEMENT_Z);
    engine::Sprite* title = addSprite(scoreGroup_, "head_ttl_score.png", line + engine::Vec2{-140, 50}, ELEMENT_Z);
    scoreNumber_ = engine::LabelAtlas::create("0", "Game/game/num_score.png", 20, 28, '0');
    scoreNumber_->setAnchorPoint({0, 0.5f});
    scoreNumber_->setPosition(title->getPosition() + engine::Vec2{20, -15});
    scoreGroup_->addChild(scoreNumber_, ELEMENT_Z);
}

void UIHeaderNode::buildRank(engine::Vec2 line) {
    rankGroup_ = engine::Node::create();
    rankGroup_->setName("rank");
    addChild(rankGroup_, ELEMENT_Z);
    engine::Sprite* title = addSprite(rankGroup_, "head_ttl_ranking.png", line + engine::Vec2{70, 50}, ELEMENT_Z);
    // The image starts at ',' so that '-' and the digits are in it.
    rankNumber_ = engine::LabelAtlas::create("", "Game/game/num_ranking_numer.png", 16, 22, ',');
    rankNumber_->setPosition(title->getPosition() + engine::Vec2{35, -25});
    rankGroup_->addChild(rankNumber_, ELEMENT_Z);
    // A rank of 0 at build time is drawn as dashes. Counted from ',', the '-' is the second cell
    // of the number image and '0' the fifth.
    rankNumber_->setString(shownRank_ == 0 ? "---" : std::to_string(shownRank_));

    const engine::Size titleSize = title->getContentSize();
    rankTouchArea_ =
        engine::Button::create(kTouchAreaImage, kTouchAreaImage, "", engine::Widget::TextureResType::Local);
    rankTouchArea_->setOpacity(0);
    // The factors are the wanted size itself, which fits an image of one by one pixel. The area
    // then starts at the title's left edge and reaches 60 past its right edge and 20 below it,
    // over the number.
    rankTouchArea_->setScale(titleSize.width + 60, titleSize.height + 20);
    rankTouchArea_->setPosition(titleSize.width / 2 + 30, titleSize.height / 2 - 10);
    rankTouchArea_->setName("leaderboard");
    rankTouchArea_->addClickEventListener([this](engine::Ref* sender) { rankingBtnCallback(sender); });
    title->addChild(rankTouchArea_, TOUCH_AREA_Z);
}

int UIHeaderNode::currentRank() const {
    return gameManager_->getCurrRank();
}

// Jumps without rolling: shown and target are equal afterwards, so update leaves the score alone.
void UIHeaderNode::setScore(int score) {
    shownScore_ = static_cast<float>(score);
    targetScore_ = shownScore_;
    refreshScore();
}

// Takes the new total, not the gain. The label shows the step from the old target, while the roll
// starts from the number on screen: with 40 shown, a target of 100 and a total of 130, the label
// says +30 and the roll covers 90.
void UIHeaderNode::addScore(int total) {
    const auto newTarget = static_cast<float>(total);
    if (newTarget == targetScore_) {
        return;
    }
    const int gain = static_cast<int>(newTarget - targetScore_);
    targetScore_ = newTarget;
    // Speed grows with the distance, so a roll takes 1 / ROLL_RATE seconds whether it is long or
    // short.
    rollSpeed_ = std::fabs(newTarget - shownScore_) * ROLL_RATE;

    engine::Label* label = engine::Label::createWithTTF("0", Game::FONT_HELVETICA, kGainFontSize);
    label->setTextColor(kGainColor);
    label->setAnchorPoint({0, 0.5f});
    label->setName("gain");
    addChild(label, GAIN_Z);
    label->setString((gain >= 0 ? "+" : "") + std::to_string(gain));
    Game::moveUpNode(label, scoreNumber_->getPosition(), gain > 0);
}

void UIHeaderNode::refreshScore() {
    // Cuts the fraction off while rolling: 99.9 shows as 99.
    scoreNumber_->setString(std::to_string(static_cast<long long>(shownScore_)));
}

void UIHeaderNode::refreshNewIcon() {
    newMark_->setVisible(gameManager_->getAchievementManager()->canReceiveReward());
}

// The achievement button and its mark are left alone. The leaderboard touch area goes with the
// rank group, as a child of its title.
void UIHeaderNode::showAchievementBtnOnly(bool only) {
    for (engine::Node* node : {static_cast<engine::Node*>(rankGroup_), static_cast<engine::Node*>(scoreGroup_),
                               static_cast<engine::Node*>(menuButton_), static_cast<engine::Node*>(headLine_)}) {
        node->setVisible(!only);
    }
}

void UIHeaderNode::update(float dt) {
    // Clamping lands exactly on the target, so the next call finds nothing left to roll.
    if (targetScore_ > shownScore_) {
        shownScore_ = std::min(targetScore_, shownScore_ + dt * rollSpeed_);
        refreshScore();
    } else if (targetScore_ < shownScore_) {
        shownScore_ = std::max(targetScore_, shownScore_ - dt * rollSpeed_);
        refreshScore();
    }

    if (rankTimer_ + dt >= RANK_POLL_SECONDS) {
        rankTimer_ = 0;
        showRank(currentRank());
    } else {
        rankTimer_ += dt;
    }
}

void UIHeaderNode::showRank(int rank) {
    if (rank == shownRank_) {
        return;
    }
    shownRank_ = rank;
    rankNumber_->setString(std::to_string(rank));
}

void UIHeaderNode::menuBtnCallback(engine::Ref* sender) {
    playButtonSound();
    if (menu_) {
        // Calls a copy, because a callback that destroys this header would otherwise destroy the
        // function while it is running. No member is touched after the call.
        const Callback menu = menu_;
        menu(sender);
    }
}

void UIHeaderNode::achievementBtnCallback(engine::Ref* sender) {
    playButtonSound();
    if (achievement_) {
        // Copied for the same reason as in menuBtnCallback.
        const Callback achievement = achievement_;
        achievement(sender);
    }
}

void UIHeaderNode::rankingBtnCallback(engine::Ref*) {
    playButtonSound();
    if (Game* hub = Game::getInstance()) {
        hub->showLeaderboard(GameManager::LEADERBOARD, false);
    }
}
