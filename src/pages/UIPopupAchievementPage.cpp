/*
 * Shows the achievements as a scrolling list and lets the player collect the rewards that wait.
 * setup() reads the counter and builds the list, with createRow() reading each achievement's state
 * once; a later tap changes only the button and mark of its own row. Rows with a waiting reward
 * store their button and their hidden mark at the same position of two vectors, and the button's
 * tag carries the achievement index. receiveBtnCallback() uses that tag to find the pair, swaps
 * the two and then tells the owner.
 */
#include "pages/UIPopupAchievementPage.h"

#include "app/Game.h"
#include "model/AchievementManager.h"
#include "model/GameConstant.h"
#include "model/GameManager.h"
#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"

#include <cstdio>
#include <string>

using PageStyle::kContentZ;
using PageStyle::kOverContentZ;
using PageStyle::kRewardColor;
using PageStyle::kScrollBarColor;
using PageStyle::kTextColor;
using PageStyle::kTitleZ;

namespace {

const engine::Color4B kBadgeCaptionColor{58, 146, 180, 255};

// Part "row" with index 3 gives "row_03"; a name longer than 31 characters would be cut off, not
// overflow the buffer.
std::string rowName(const char* part, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d", part, index);
    return name;
}

} // namespace

// The page is handed out hidden, so the owner has to show it after placing it. The result is null
// when the page could not be created.
UIPopupAchievementPage* UIPopupAchievementPage::create(Callback close, ReceiveCallback receive) {
    auto* page = engine::createAutoreleased<UIPopupAchievementPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(receive));
        page->hide(false);
    }
    return page;
}

void UIPopupAchievementPage::setup(Callback close, ReceiveCallback receive) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::LARGE, std::move(close));
    setBgBtnOpacity(0);
    gameManager_ = &Game::gameManager();
    // createRow() reads achievements_, so it has to be set before createContentPage() runs below.
    achievements_ = gameManager_->getAchievementManager();
    receive_ = std::move(receive);

    engine::Node* base = getBaseNode();
    PageParts::addSprite(base, "ttl_achievement.png", {-145, 285}, kTitleZ, "title");
    engine::Label* total = PageParts::addLabel(base, "/" + std::to_string(GameConstant::ACHIEVEMENT_COUNT),
                                               Game::FONT_HELVETICA, 20, kTextColor, {200, 230}, kContentZ, "total");
    // The total grows to the right and the reached count to the left from the same point, so 3 of
    // 11 reads "3/11" and the slash stays put when the count gets a second digit.
    total->setAnchorPoint({0, 0});
    const int reached = achievements_->getUnlockedAchievementCount();
    engine::Label* count = PageParts::addLabel(base, std::to_string(reached), Game::FONT_HELVETICA, 24, kTextColor,
                                               {200, 230}, kContentZ, "reached");
    count->setAnchorPoint({1, 0});
    createContentPage();
    ready_ = true;
}

void UIPopupAchievementPage::createContentPage() {
    list_ = engine::ScrollView::create();
    list_->setName("list");
    list_->setDirection(engine::ScrollView::Direction::Vertical);
    list_->setBounceEnabled(true);
    list_->setScrollBarWidth(12);
    list_->setScrollBarPositionFromCorner({10, 12});
    list_->setScrollBarColor(kScrollBarColor);
    list_->setScrollBarOpacity(255);
    list_->setContentSize({LIST_WIDTH, LIST_HEIGHT});
    // The position is the list's lower left corner: half of 520 to the left of the base's origin
    // centres it, from -260 to 260.
    list_->setPosition(-LIST_WIDTH / 2, -270);
    list_->addEventListener([](engine::Ref*, engine::ScrollView::EventType) {});
    // Eleven rows of 135 make a column 1485 high behind a view of 480. The container and the
    // column must share this height, or rows would fall outside the scrolled range.
    const float contentHeight = ROW_HEIGHT * GameConstant::ACHIEVEMENT_COUNT;
    list_->setInnerContainerSize({LIST_WIDTH, contentHeight});

    engine::VBox* column = engine::VBox::create({LIST_WIDTH, contentHeight});
    for (int i = 0; i < GameConstant::ACHIEVEMENT_COUNT; ++i) {
        engine::HBox* line = engine::HBox::create({ROW_WIDTH, ROW_HEIGHT});
        line->setLayoutGravity(engine::Widget::LinearGravity::CenterHorizontal);
        line->addChild(createRow(i));
        column->addChild(line);
    }
    list_->addChild(column);
    getBaseNode()->addChild(list_, kContentZ);
}

engine::Node* UIPopupAchievementPage::createRow(int index) {
    engine::Layout* panel = engine::Layout::create();
    panel->setContentSize({ROW_WIDTH, ROW_HEIGHT});
    panel->setName(rowName("row", index));
    // An index without an achievement still gets a row: it is drawn as locked, with "0pt" and an
    // empty description.
    const Achievement* achievement = achievements_->getAchievement(index);
    const bool unlocked = achievement != nullptr && achievement->isUnlocked();
    const AchievementData* data = achievement != nullptr ? achievement->getAchievementData() : nullptr;

    // The other parts of the row are placed relative to the badge, directly or through one
    // another, so moving it moves the whole row. With a row of 430 by 135 it sits at (15, 67.5).
    const engine::Vec2 badge{ROW_WIDTH / 2 - 200, ROW_HEIGHT / 2};
    PageParts::addSprite(panel, unlocked ? "clear.png" : "not_clear.png", badge, 0, "badge");

    engine::Label* caption =
        PageParts::addLabel(panel, LocaleManager::getInstance().getString("TEXT_ACHIEVEMENT_REWARD"),
                            Game::getTxtFontName(), 18, kBadgeCaptionColor, badge + engine::Vec2{70, 40}, 0, "caption");
    caption->setAnchorPoint({0, 0.5f});
    // The icon starts 15 past the measured end of the caption, and the reward follows the icon, so
    // the line adapts to the length of the translated caption.
    engine::Sprite* point = PageParts::addSprite(
        panel, "icon_point.png",
        {caption->getPositionX() + caption->getContentSize().width + 15, caption->getPositionY()}, 0, "point");
    point->setAnchorPoint({0, 0.5f});
    point->setScale(0.8f);
    engine::Label* reward = PageParts::addLabel(
        panel, std::to_string(data != nullptr ? data->getRewardCoin() : 0) + "pt", Game::FONT_HELVETICA, 18,
        kRewardColor, point->getPosition() + engine::Vec2{point->getContentSize().width, 0}, 0, "reward");
    reward->setAnchorPoint({0, 0.5f});

    char plate[64];
    // Index 3 gives "ttl_achievement_03.png" when unlocked and "ttl_achievement_dark_03.png" when
    // locked.
    std::snprintf(plate, sizeof plate, "ttl_achievement_%s%02d.png", unlocked ? "" : "dark_", index);
    PageParts::addSprite(panel, plate, badge + engine::Vec2{235, 10}, 0, "name");

    const engine::Vec2 descriptionAt = badge + engine::Vec2{180, -35};
    engine::Label* description =
        engine::Label::createWithTTF(data != nullptr ? data->getDescription() : "", Game::getTxtFontName(), 16,
                                     {230, 50}, engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    description->setTextColor(kTextColor);
    description->setPosition(descriptionAt);
    description->setName("description");
    panel->addChild(description);

    // Past this return the achievement cannot be null, because a null one counts as locked; the
    // calls on it below depend on that.
    if (!unlocked) {
        return panel;
    }
    // An unlocked row shows the mark at once unless its reward still waits; in that case the mark
    // is made now but hidden until the button is tapped.
    engine::Sprite* mark =
        PageParts::addSprite(panel, "icon_get.png", descriptionAt + engine::Vec2{180, 5}, kOverContentZ, "collected");
    if (achievement->canReceive() && !achievement->hasReceived()) {
        SmartButton* button = PageParts::addButton(
            panel, "btn_get_off.png", descriptionAt + engine::Vec2{180, -5}, 0,
            [this](engine::Ref* sender) { receiveBtnCallback(sender); }, rowName("receive", index));
        button->setTag(index);
        mark->setVisible(false);
        // Both vectors must grow together, since a position in one is used in the other. That
        // position is not the achievement index: if only rows 2 and 5 wait, position 1 holds the
        // button tagged 5.
        collectedMarks_.push_back(mark);
        receiveButtons_.push_back(button);
    }
    return panel;
}

// Finds the tapped button by its tag, hides it and reveals the mark stored at the same position.
// The button stays in its vector, so the positions of the other pairs do not shift.
void UIPopupAchievementPage::receiveBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (pressed == nullptr) {
        return;
    }
    const int index = pressed->getTag();
    for (size_t i = 0; i < receiveButtons_.size(); ++i) {
        if (receiveButtons_[i]->getTag() != index) {
            continue;
        }
        receiveButtons_[i]->setVisible(false);
        engine::Sprite* mark = collectedMarks_[i];
        // The mark appears at 1.3 times its size and settles to normal within 0.2 seconds.
        mark->setScale(MARK_POP_SCALE);
        mark->setVisible(true);
        mark->runAction(engine::scaleTo(MARK_POP_SECONDS, 1.0f));
        break;
    }
    if (receive_) {
        // The call goes through a local copy and comes last, so an owner that removes the page
        // from inside the callback does not destroy the function while it runs.
        const ReceiveCallback receive = receive_;
        receive(index);
    }
}
