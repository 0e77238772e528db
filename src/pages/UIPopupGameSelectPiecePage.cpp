/*
 * Lets the player choose among the foods of one level. setup makes a button per food, tagged with
 * the food's index, and highlight marks one of them by disabling it. The page keeps no other
 * record of the choice, so getHighlightedFood finds it by looking for the disabled button, and
 * code that disables a button for another reason would change the answer. A tap either moves the
 * highlight or goes to the locked callback, and OK passes the result on. After a sale the owner
 * has to call refresh.
 */
#include "pages/UIPopupGameSelectPiecePage.h"

#include "pages/PageStyle.h"

#include "app/Game.h"
#include "board/FrameNames.h"
#include "model/GameManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

#include <algorithm>

using PageStyle::kContentZ;
using PageStyle::kTextColor;
using PageStyle::kTitleZ;

namespace {

// Measured from a button's bottom edge, where its anchor is: with buttons at y 15 the mark sits at
// y 160.
constexpr float kMarkAbove = 145;

// Food 7 gives food_s_07.png once bought and food_s_dark07.png before.
std::string foodImage(int food, bool bought) {
    return FrameNames::format("food_s_%s%02d.png", bought ? "" : "dark", food);
}

} // namespace

// Null when the page could not be made or set up, so the caller has to check. Otherwise the page
// is returned hidden.
UIPopupGameSelectPiecePage* UIPopupGameSelectPiecePage::create(int level, Callback close, FoodCallback locked,
                                                               FoodCallback confirm) {
    auto* page = engine::createAutoreleased<UIPopupGameSelectPiecePage>();
    if (page == nullptr || !page->setup(level, std::move(close), std::move(locked), std::move(confirm))) {
        return nullptr;
    }
    page->hide(false);
    return page;
}

// The first food stands in the middle, the second to the left and the third to the right. The
// layout has three places; a higher slot would land on the middle one again.
engine::Vec2 UIPopupGameSelectPiecePage::buttonPosition(size_t slot) {
    switch (slot) {
    case 1:
        return {-150, 15};
    case 2:
        return {150, 15};
    default:
        return {0, 15};
    }
}

bool UIPopupGameSelectPiecePage::setup(int level, Callback close, FoodCallback locked, FoodCallback confirm) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::SMALL, std::move(close));
    gameManager_ = &Game::gameManager();
    pieces_ = gameManager_->getPieceManager();
    level_ = level;
    locked_ = std::move(locked);
    confirm_ = std::move(confirm);

    engine::Node* base = getBaseNode();
    engine::Sprite* heading = engine::Sprite::createWithSpriteFrameName("ttl_recipe.png");
    heading->setPosition(-100, 200);
    base->addChild(heading, kTitleZ);
    okButton_ = SmartButton::create("btn_ok_off.png", "btn_ok_off.png", "", engine::Widget::TextureResType::Plist);
    okButton_->setPosition(0, -160);
    okButton_->addClickEventListener([this](engine::Ref* sender) { confirmBtnCallback(sender); });
    base->addChild(okButton_, kContentZ);

    // The list has to include foods not yet bought, since those are shown dark and offered for
    // sale.
    const std::vector<int> foods = pieces_->getPieceIndexList(level, false);
    int current = pieces_->getCurrPieceIndex(level);
    if (std::find(foods.begin(), foods.end(), current) == foods.end()) {
        // The catalogue's own fallback for a selection that names no food of this level.
        engine::Log::warn("pages", "food %d is not one of level %d; its first food is shown", current, level);
        // With no foods at all, -1 makes highlight hide the mark and leave the texts empty, and OK
        // then reports nothing.
        current = foods.empty() ? -1 : foods.front();
    }
    for (size_t slot = 0; slot < foods.size(); ++slot) {
        const int food = foods[slot];
        const std::string image = foodImage(food, pieces_->hasBoughtPiece(food));
        SmartButton* button = SmartButton::create(image, image, image, engine::Widget::TextureResType::Plist);
        // Anchored at the bottom centre, so a button that changes scale grows upwards and all
        // foods keep standing on one line.
        button->setAnchorPoint({0.5f, 0});
        button->setTag(food);
        button->setPosition(buttonPosition(slot));
        button->setScale(UNSELECTED_SCALE);
        button->addClickEventListener([this](engine::Ref* sender) { pieceBtnCallback(sender); });
        base->addChild(button, kContentZ);
        buttons_.push_back(button);
    }
    mark_ = engine::Sprite::createWithSpriteFrameName("txt_select.png");
    base->addChild(mark_, kContentZ);
    title_ = engine::Sprite::create();
    title_->setPosition(0, -10);
    base->addChild(title_, kContentZ);
    description_ = engine::Label::createWithTTF("", Game::getTxtFontName(), 18, {420, 75}, engine::TextHAlignment::Left,
                                                engine::TextVAlignment::Top);
    description_->setTextColor(kTextColor);
    description_->setPosition(title_->getPosition() + engine::Vec2{0, -65});
    base->addChild(description_, kContentZ);
    // Has to follow the creation of the buttons, mark, title and description, because it writes to
    // all of them.
    highlight(current);
    ready_ = true;
    return true;
}

// Makes the given food the chosen one. For foods 4, 5 and 6 and a choice of 5, the second button
// is disabled at full size, the mark moves to (-150, 160), and the others are enabled at 0.75. A
// negative food enables every button and hides the mark, leaving title and description as they
// were.
void UIPopupGameSelectPiecePage::highlight(int food) {
    for (SmartButton* button : buttons_) {
        const bool chosen = button->getTag() == food;
        button->setEnabled(!chosen);
        button->setScale(chosen ? 1.0f : UNSELECTED_SCALE);
        if (chosen) {
            mark_->setPosition(button->getPositionX(), button->getPositionY() + kMarkAbove);
        }
    }
    mark_->setVisible(food >= 0);
    if (food < 0) {
        return;
    }
    title_->setSpriteFrame(FrameNames::format("ttl_food_%02d.png", food));
    const PieceData* data = pieces_->getPieceData(food);
    // A food without data gets an empty description, so the text of the previous food does not
    // stay.
    description_->setString(data != nullptr ? data->getDescription() : "");
}

int UIPopupGameSelectPiecePage::getHighlightedFood() const {
    for (const SmartButton* button : buttons_) {
        if (!button->isEnabled()) {
            return button->getTag();
        }
    }
    return -1;
}

void UIPopupGameSelectPiecePage::pieceBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    const int food = button->getTag();
    // Checked before the highlight moves, so a tap on a food not yet bought leaves the current
    // choice alone.
    if (!pieces_->hasBoughtPiece(food)) {
        if (locked_) {
            locked_(food);
        }
        return;
    }
    highlight(food);
}

void UIPopupGameSelectPiecePage::confirmBtnCallback(engine::Ref*) {
    playButtonSound();
    const int food = getHighlightedFood();
    if (food >= 0 && confirm_) {
        confirm_(food);
    }
}

// Ownership is asked again for each button. The highlighted one is disabled and so skipped, which
// is why the unselected scale is right for all that get here. Foods that were already lit just
// load the same picture again.
void UIPopupGameSelectPiecePage::refresh() {
    for (SmartButton* button : buttons_) {
        const int food = button->getTag();
        if (button->isEnabled() && pieces_->hasBoughtPiece(food)) {
            const std::string image = foodImage(food, true);
            button->loadTextures(image, image, image, engine::Widget::TextureResType::Plist);
            button->setScale(UNSELECTED_SCALE);
        }
    }
}
