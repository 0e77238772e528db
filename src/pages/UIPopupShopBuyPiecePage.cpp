#include "pages/UIPopupShopBuyPiecePage.h"

#include "pages/PageParts.h"
#include "pages/PageStyle.h"

#include "app/Game.h"
#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "model/GameManager.h"
#include "model/PieceManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include <string>

using PageStyle::kContentZ;
using PageStyle::kRewardColor;
using PageStyle::kTextColor;
using PageStyle::kWarningColor;

namespace {

// Gap between the parts of the price line.
constexpr float kGap = 5.0f;

} // namespace

using PageParts::addAnchoredLabel;
using PageParts::addAnchoredSprite;
using PageParts::numbered;

UIPopupShopBuyPiecePage* UIPopupShopBuyPiecePage::create(int index, Callback close, BuyCallback buy) {
    auto* page = engine::createAutoreleased<UIPopupShopBuyPiecePage>();
    if (page != nullptr) {
        page->setup(index, std::move(close), std::move(buy));
        page->hide(false);
    }
    return page;
}

// Passes an empty buy callback, which buyBtnCallback() checks for before calling.
UIPopupShopBuyPiecePage* UIPopupShopBuyPiecePage::create(int index, Callback close) {
    return create(index, std::move(close), {});
}

void UIPopupShopBuyPiecePage::setup(int index, Callback close, BuyCallback buy) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::SMALL, std::move(close));
    gameManager_ = &Game::gameManager();
    pieceManager_ = gameManager_->getPieceManager();
    buy_ = std::move(buy);
    index_ = index;
    engine::Node* base = getBaseNode();

    addAnchoredSprite(base, "ttl_shop.png", {-100, 200}, 5);

    const bool buying = isBuyingForm();
    if (buying) {
        button_ = SmartButton::create("btn_buy_food_off.png", "btn_buy_food_off.png", "btn_buy_food_dark_off.png",
                                      engine::Widget::TextureResType::Plist);
        button_->addClickEventListener([this](engine::Ref* sender) { buyBtnCallback(sender); });
    } else {
        button_ =
            SmartButton::create("btn_back_off.png", "btn_back_off.png", "", engine::Widget::TextureResType::Plist);
        button_->addClickEventListener([this](engine::Ref* sender) { closeBtnCallback(sender); });
    }
    button_->setPosition(0, -150);
    button_->setName(buying ? "buy" : "back");
    base->addChild(button_, kContentZ);

    foodSprite_ = addAnchoredSprite(base, numbered(buying ? "food_s_dark%02d.png" : "food_s_%02d.png", index), {0, 35},
                                    kContentZ, {0.5f, 0});
    foodSprite_->setName("food");
    engine::Sprite* name = addAnchoredSprite(
        base, numbered(buying ? "ttl_food_dark_%02d.png" : "ttl_food_%02d.png", index), {0, 10}, kContentZ);

    const PieceData* data = pieceManager_->getPieceData(index);
    engine::Label* description =
        addAnchoredLabel(base, data != nullptr ? data->getDescription() : std::string(), Game::getTxtFontName(), 17,
                         kTextColor, name->getPosition() + engine::Vec2{0, -65}, kContentZ, {0.5f, 0.5f}, {420, 75});
    description->setAlignment(engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    description->setName("description");

    if (buying) {
        const int points = gameManager_->getCoin();
        const int price = data != nullptr ? data->getPrice() : 0;
        if (points < price) {
            button_->setEnabled(false);
            addAnchoredLabel(base, LocaleManager::getInstance().getString(CANNOT_BUY_TEXT), Game::getTxtFontName(), 18,
                             kWarningColor, button_->getPosition() + engine::Vec2{0, 60}, kContentZ)
                ->setName("short");
        } else {
            addPriceLine(points, price);
        }
    }
    ready_ = true;
}

// Read left to right: icon, points, "pt", arrow, points left (red), "pt"; built outwards from the
// arrow.
void UIPopupShopBuyPiecePage::addPriceLine(int points, int price) {
    engine::Node* base = getBaseNode();
    const std::string font = Game::getTxtFontName();
    engine::Sprite* arrow =
        addAnchoredSprite(base, "arrow_shop.png", button_->getPosition() + engine::Vec2{20, 65}, kContentZ);
    const engine::Vec2 middle = arrow->getPosition();

    engine::Label* left = addAnchoredLabel(base, std::to_string(points - price), Game::FONT_HELVETICA, 25, kRewardColor,
                                           middle + engine::Vec2{25, 0}, kContentZ, {0, 0.5f});
    left->setName("left");
    addAnchoredLabel(base, "pt", font, 17, kTextColor,
                     {left->getPositionX() + left->getContentSize().width + kGap, middle.y}, kContentZ, {0, 0.5f});

    engine::Label* unit =
        addAnchoredLabel(base, "pt", font, 17, kTextColor, middle + engine::Vec2{-25, 0}, kContentZ, {1, 0.5f});
    engine::Label* current =
        addAnchoredLabel(base, std::to_string(points), Game::FONT_HELVETICA, 25, kTextColor,
                         {unit->getPositionX() - unit->getContentSize().width - kGap, middle.y}, kContentZ, {1, 0.5f});
    current->setName("points");
    addAnchoredSprite(base, "icon_point.png",
                      {current->getPositionX() - current->getContentSize().width - kGap, middle.y}, kContentZ,
                      {1, 0.5f});
}

void UIPopupShopBuyPiecePage::buyBtnCallback(engine::Ref*) {
    playButtonSound();
    if (buy_) {
        // A copy: the opener replaces this page from inside the call.
        const BuyCallback buy = buy_;
        // No points are spent and no food is marked as bought here; the owner does that with the
        // index.
        buy(index_);
    }
}

void UIPopupShopBuyPiecePage::playBuyEffect() {
    // The sprite's position is its bottom edge, so half the height is added to centre the stars: a
    // picture 120 high at y 35 gets them at y 95.
    const engine::Vec2 bottom = foodSprite_->getPosition();
    Game::showStarEffect(getBaseNode(), bottom + engine::Vec2{0, foodSprite_->getContentSize().height / 2});
    // Starts from nothing, overshoots to 1.1 and settles at full size, 0.15 seconds in all. The
    // bottom anchor makes the food rise from its base line.
    foodSprite_->setScale(0);
    foodSprite_->runAction(engine::sequence({engine::scaleTo(0.07, 1.1f), engine::scaleTo(0.08, 1.0f)}));
}
