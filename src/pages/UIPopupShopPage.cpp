#include "pages/UIPopupShopPage.h"

#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "pages/PopupList.h"
#include "pages/UIPopupShopBuyPiecePage.h"

#include "app/Game.h"
#include "engine/core/Label.h"
#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "model/GameManager.h"
#include "model/PieceManager.h"
#include "model/ShopManager.h"
#include "model/ToppingManager.h"
#include "services/AudioManager.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include <algorithm>
#include <string>

using GameConstant::ItemType;
using PageParts::addAnchoredLabel;
using PageParts::addAnchoredSprite;
using PageParts::numbered;

using PageStyle::kCaptionColor;
using PageStyle::kContentZ;
using PageStyle::kControlZ;
using PageStyle::kOverContentZ;
using PageStyle::kPointColor;
using PageStyle::kPriceColor;
using PageStyle::kTextColor;
using PageStyle::kTopContentZ;

namespace {

constexpr float kFoodScale = 0.7f;
const engine::Vec2 kListCorner{-260, -255};
const engine::Size kItemRow{430, 115};
const engine::Size kItemView{520, 410};
const engine::Size kFoodRow{430, 140};
const engine::Size kFoodView{520, 390};

// What differs between the tabs. The thumbnail and name plate are patterns filled in with the item
// index; foods leave them empty because addFoodRow picks its own frames.
struct TabLook {
    ItemType tab;
    engine::Vec2 button;
    const char* normal;
    const char* selected;
    const char* title;
    const char* thumbnail;
    const char* namePlate;
    // Number of items on the box, cloth and topping tabs, but number of levels on the food tab,
    // where one row holds a level's foods.
    int rows;
};

// Left to right as the buttons stand; foods sit last although their type is 2.
constexpr TabLook kTabs[UIPopupShopPage::TAB_COUNT] = {
    {GameConstant::LUNCH_BOX,
     {-70, 280},
     "btn_shop_box_dark.png",
     "btn_shop_box_off.png",
     "ttl_buy_box.png",
     "thum_box_%02d.png",
     "txt_box_%02d.png",
     GameConstant::LUNCH_BOX_COUNT},
    {GameConstant::LUNCH_MAT,
     {25, 280},
     "btn_shop_closs_dark.png",
     "btn_shop_closs_on.png",
     "ttl_buy_closs.png",
     "thum_cloth_%02d.png",
     "txt_cloth_%02d.png",
     GameConstant::LUNCH_MAT_COUNT},
    {GameConstant::TOPPING,
     {120, 280},
     "btn_shop_topping_dark.png",
     "btn_shop_topping_off.png",
     "ttl_buy_topping.png",
     "thum_topping_%02d.png",
     "txt_topping_%02d.png",
     GameConstant::TOPPING_COUNT},
    {GameConstant::PIECE,
     {215, 280},
     "btn_shop_food_dark.png",
     "btn_shop_food_off.png",
     "ttl_buy_food.png",
     "",
     "",
     GameConstant::RECIPE_LEVEL_COUNT},
};

// Searches by type because the table is in screen order: kTabs[PIECE] would be place 2, which
// holds the toppings. A type without an entry gets the lunch box look.
const TabLook& lookOf(ItemType tab) {
    for (const TabLook& look : kTabs) {
        if (look.tab == tab) {
            return look;
        }
    }
    return kTabs[0];
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

SmartButton* frameButton(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return SmartButton::create(normal, pressed, disabled, engine::Widget::TextureResType::Plist);
}

} // namespace

// The page is handed back hidden, so the caller has to show it. The result is null if the page
// could not be allocated.
UIPopupShopPage* UIPopupShopPage::create(Callback close, BoughtCallback bought) {
    auto* page = engine::createAutoreleased<UIPopupShopPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(bought));
        page->hide(false);
    }
    return page;
}

void UIPopupShopPage::setup(Callback close, BoughtCallback bought) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::LARGE, std::move(close));
    gameManager_ = &Game::gameManager();
    pieceManager_ = gameManager_->getPieceManager();
    shopManager_ = gameManager_->getShopManager();
    toppingManager_ = gameManager_->getToppingManager();
    bought_ = std::move(bought);
    setBgBtnOpacity(0);
    engine::Node* base = getBaseNode();

    addAnchoredSprite(base, "ttl_shop.png", {-145, 285}, 5);
    for (const TabLook& look : kTabs) {
        SmartButton* button = frameButton(look.normal, look.selected, look.selected);
        button->setPosition(look.button);
        button->setTag(look.tab);
        button->addClickEventListener([this](engine::Ref* sender) { menuBtnCallback(sender); });
        base->addChild(button, kControlZ);
        tabButtons_[look.tab] = button;
    }

    const int points = gameManager_->getCoin();
    pointLabel_ =
        addAnchoredLabel(base, std::to_string(points) + "pt", Game::FONT_HELVETICA, 28, kPointColor,
                         tabButtons_[GameConstant::PIECE]->getPosition() + engine::Vec2{30, -88}, kContentZ, {1, 0.5f});
    pointLabel_->setName("points");
    pointIcon_ = addAnchoredSprite(base, "icon_point.png", {}, kContentZ, {1, 0.5f});
    placePointIcon();

    menuBtnCallback(tabButtons_[GameConstant::LUNCH_BOX]);
    ready_ = true;
}

// Keeps the icon 5 units left of the number. With the label's right edge at 245 and a width of 80,
// the icon's right edge goes to 160. It must run again after each change of the text, because the
// width changes with it.
void UIPopupShopPage::placePointIcon() {
    const engine::Vec2 label = pointLabel_->getPosition();
    pointIcon_->setPosition(label.x - (pointLabel_->getContentSize().width + 5), label.y);
}

const UIPopupShopPage::Offer* UIPopupShopPage::getOffer(ItemType tab, int index) const {
    if (tab < 0 || tab >= TAB_COUNT) {
        return nullptr;
    }
    const std::vector<Offer>& offers = offers_[tab];
    const auto found =
        std::find_if(offers.begin(), offers.end(), [index](const Offer& offer) { return offer.index == index; });
    return found != offers.end() ? &*found : nullptr;
}

SmartButton* UIPopupShopPage::getBuyButton(ItemType tab, int index) const {
    const Offer* offer = getOffer(tab, index);
    return offer != nullptr ? offer->button : nullptr;
}

int UIPopupShopPage::priceOf(ItemType tab, int index) const {
    switch (tab) {
    case GameConstant::LUNCH_BOX:
        return index >= 0 && index < GameConstant::LUNCH_BOX_COUNT ? GAME_LUNCH_BOX_PRICE_ARRAY[index] : 0;
    case GameConstant::LUNCH_MAT:
        return index >= 0 && index < GameConstant::LUNCH_MAT_COUNT ? GAME_LUNCH_MAT_PRICE_ARRAY[index] : 0;
    case GameConstant::TOPPING: {
        const ToppingData* topping = toppingManager_->getToppingData(index);
        return topping != nullptr ? topping->getPrice() : 0;
    }
    case GameConstant::PIECE: {
        const PieceData* food = pieceManager_->getPieceData(index);
        return food != nullptr ? food->getPrice() : 0;
    }
    }
    return 0;
}

void UIPopupShopPage::createTabPage(ItemType tab) {
    if (tabPages_[tab] != nullptr) {
        tabPages_[tab]->removeFromParent();
    }
    offers_[tab].clear();
    engine::Node* page = engine::Node::create();
    page->setName(std::string("tab") + std::to_string(tab));
    getBaseNode()->addChild(page, kContentZ);
    tabPages_[tab] = page;
    const TabLook& look = lookOf(tab);
    engine::Sprite* title = addAnchoredSprite(page, look.title, {0, 190}, kContentZ);

    const bool foods = tab == GameConstant::PIECE;
    if (foods) {
        addAnchoredLabel(page, LocaleManager::getInstance().getString(FOODS_TEXT), Game::getTxtFontName(), 18,
                         kCaptionColor, title->getPosition() + engine::Vec2{-245, -30}, kContentZ, {0, 0.5f});
    }
    PopupList list =
        PopupList::create(foods ? kFoodView : kItemView, foods ? kFoodRow : kItemRow, look.rows, kListCorner);
    for (int row = 0; row < look.rows; ++row) {
        if (foods) {
            addFoodRow(list.panels[static_cast<size_t>(row)], row + 1);
        } else {
            addItemRow(tab, list.panels[static_cast<size_t>(row)], row);
        }
    }
    page->addChild(list.view, kControlZ);
    lists_[tab] = list.view;
}

void UIPopupShopPage::addItemRow(ItemType tab, engine::Node* panel, int index) {
    const TabLook& look = lookOf(tab);
    const engine::Vec2 center{kItemRow.width / 2, kItemRow.height / 2};
    const engine::Vec2 frame = center + engine::Vec2{-190, 0};
    addAnchoredSprite(panel, "frame_shop.png", frame, kContentZ);
    addAnchoredSprite(panel, "frame_shop_base.png", frame, kContentZ);
    addAnchoredSprite(panel, numbered(look.thumbnail, index), frame, kOverContentZ);

    const bool topping = tab == GameConstant::TOPPING;
    engine::Sprite* plate = addAnchoredSprite(panel, numbered(look.namePlate, index),
                                              frame + engine::Vec2{55, topping ? 20.0f : 0.0f}, kContentZ, {0, 0.5f});
    if (topping) {
        const ToppingData* data = toppingManager_->getToppingData(index);
        addAnchoredLabel(panel, data != nullptr ? data->getDescription() : std::string(), Game::getTxtFontName(), 16,
                         kTextColor, plate->getPosition() + engine::Vec2{0, -35}, kContentZ, {0, 0.5f}, {260, 45});
    } else if (plate->getContentSize().width > 0) {
        plate->setScale(260 / plate->getContentSize().width);
    }

    const std::vector<int> notOwned = tab == GameConstant::LUNCH_BOX   ? shopManager_->getLunchBoxIndexList(false)
                                      : tab == GameConstant::LUNCH_MAT ? shopManager_->getLunchMatIndexList(false)
                                                                       : shopManager_->getToppingIndexList(false);
    if (!contains(notOwned, index)) {
        addAnchoredSprite(panel, "bought.png", frame + engine::Vec2{375, 0}, kContentZ)->setName("bought");
        return;
    }
    const int price = priceOf(tab, index);
    engine::Sprite* pointFrame = addAnchoredSprite(panel, "frame_point.png", frame + engine::Vec2{375, 35}, kContentZ);
    addAnchoredLabel(panel, std::to_string(price) + "pt", Game::FONT_HELVETICA, 18, kPriceColor,
                     pointFrame->getPosition() + engine::Vec2{40, 0}, kOverContentZ, {1, 0.5f});
    SmartButton* buy = frameButton("btn_buy_off.png", "btn_buy_off.png", "btn_buy_dark_off.png");
    buy->setPosition(pointFrame->getPosition() + engine::Vec2{0, -50});
    buy->setName("buy");
    buy->setEnabled(gameManager_->getCoin() >= price);
    buy->addClickEventListener([this, tab, index](engine::Ref*) { buyBtnCallback(tab, index); });
    panel->addChild(buy, kContentZ);
    offers_[tab].push_back({tab, index, price, buy});
}

void UIPopupShopPage::addFoodRow(engine::Node* panel, int level) {
    const std::vector<int> foods = pieceManager_->getPieceIndexList(level, false);
    if (foods.empty()) {
        return;
    }
    const int current = pieceManager_->getCurrPieceIndex(level);
    const bool reached = level <= gameManager_->getHighestNumLevel();
    const engine::Vec2 center{kFoodRow.width / 2, kFoodRow.height / 2};

    const std::string first =
        reached ? numbered("food_s_%02d.png", foods[0]) : numbered("food_s_dark%02d.png", foods[0]);
    engine::Sprite* firstFood = addAnchoredSprite(panel, first, center + engine::Vec2{-160, 0}, kContentZ);
    firstFood->setScale(kFoodScale);
    engine::Sprite* mark =
        addAnchoredSprite(panel, "txt_select.png", firstFood->getPosition() + engine::Vec2{0, 53}, kOverContentZ);
    mark->setName("selected");
    engine::Sprite* arrow =
        addAnchoredSprite(panel, "arrow_shop.png", firstFood->getPosition() + engine::Vec2{70, 0}, kContentZ);

    const float offsets[] = {90, 240};
    for (size_t choice = 1; choice < foods.size() && choice <= 2; ++choice) {
        addFoodChoice(panel, arrow->getPosition() + engine::Vec2{offsets[choice - 1], 0}, foods[choice], reached, mark,
                      current);
    }
}

void UIPopupShopPage::addFoodChoice(engine::Node* panel, engine::Vec2 place, int food, bool reached, engine::Node* mark,
                                    int current) {
    if (pieceManager_->hasBoughtPiece(food)) {
        addAnchoredSprite(panel, numbered("food_s_%02d.png", food), place, kContentZ)->setScale(kFoodScale);
        engine::Sprite* bought = addAnchoredSprite(panel, "bought.png", place + engine::Vec2{0, -45}, kOverContentZ);
        bought->setName("bought");
        if (food == current) {
            mark->setPositionX(bought->getPositionX());
        }
        return;
    }
    SmartButton* buy = frameButton("frame_food_dark_dummy.png", "frame_food_dark_dummy.png", "");
    buy->setPosition(place);
    buy->setTag(food);
    buy->setName("buyFood");
    buy->setTouchEnabled(reached);
    buy->addClickEventListener([this](engine::Ref* sender) { buyPieceBtnCallback(sender); });
    panel->addChild(buy, kContentZ);
    const engine::Size size = buy->getContentSize();
    const engine::Vec2 middle{size.width / 2, size.height / 2};
    addAnchoredSprite(buy, numbered("food_s_dark%02d.png", food), middle, kContentZ)->setScale(kFoodScale);
    if (reached) {
        engine::Sprite* frame = addAnchoredSprite(buy, "frame_food_dark.png", middle, kOverContentZ);
        addAnchoredLabel(buy, std::to_string(priceOf(GameConstant::PIECE, food)) + "pt", Game::FONT_HELVETICA, 18,
                         kPriceColor, frame->getPosition() + engine::Vec2{40, -50}, kTopContentZ, {1, 0.5f});
    }
}

void UIPopupShopPage::menuBtnCallback(engine::Ref* sender) {
    if (ready_) {
        playButtonSound();
    }
    const auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button != nullptr ? button->getTag() : GameConstant::LUNCH_BOX;
    tab_ = tag >= 0 && tag < TAB_COUNT ? static_cast<ItemType>(tag) : GameConstant::LUNCH_BOX;
    if (tabPages_[tab_] == nullptr) {
        createTabPage(tab_);
    }
    PageParts::showTab(tabButtons_.data(), tabPages_.data(), TAB_COUNT, tab_);
}

void UIPopupShopPage::buyBtnCallback(ItemType type, int index) {
    playButtonSound();
    if (dialog_ != nullptr) {
        return;
    }
    const Offer* offer = getOffer(type, index);
    if (offer == nullptr) {
        return;
    }
    pendingOffer_ = *offer;
    dialog_ = UIDialogNode::createDialog([this](engine::Ref* dialog) { dialogConfirmBuyBtnCallback(dialog); },
                                         [this](engine::Ref* dialog) { dialogCancelBtnCallback(dialog); });
    if (dialog_ == nullptr) {
        pendingOffer_.reset();
        return;
    }
    dialog_->setPosition(Game::SCREEN_CENTER);
    dialog_->setContentTxt(LocaleManager::getInstance().getString(ASK_BUY_TEXT));
    dialog_->setName("askBuy");
    addChild(dialog_, DIALOG_Z);
    dialog_->showFromTop(PAGE_SECONDS);
}

void UIPopupShopPage::dialogConfirmBuyBtnCallback(engine::Ref*) {
    const std::optional<Offer> asked = pendingOffer_;
    pendingOffer_.reset();
    // A confirmation for an offer the visible tab does not list, or lists with another button after a
    // rebuild, reports nothing: buying some other item than the one chosen would be worse than none.
    const Offer* listed = asked && asked->type == tab_ ? getOffer(asked->type, asked->index) : nullptr;
    const bool still = listed != nullptr && listed->button == asked->button;
    if (dialog_ != nullptr) {
        dialog_->hide(false);
        dialog_ = nullptr;
    }
    if (still && bought_) {
        bought_(asked->type, asked->index);
    }
}

void UIPopupShopPage::dialogCancelBtnCallback(engine::Ref*) {
    pendingOffer_.reset();
    if (dialog_ != nullptr) {
        dialog_->hideToTop(true, PAGE_SECONDS);
        dialog_ = nullptr;
    }
}

// Opens the buying form for the tapped food. A page already open, in either form, blocks a second
// one.
void UIPopupShopPage::buyPieceBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || buyFoodPage_ != nullptr) {
        return;
    }
    buyFoodPage_ = UIPopupShopBuyPiecePage::create(
        button->getTag(), [this](engine::Ref* page) { shopPieceCloseBtnCallback(page); },
        [this](int index) { shopPieceBuyBtnCallback(index); });
    if (buyFoodPage_ == nullptr) {
        return;
    }
    buyFoodPage_->setPosition(Game::SCREEN_CENTER);
    buyFoodPage_->setName("buyFood");
    addChild(buyFoodPage_, BUY_FOOD_Z);
    buyFoodPage_->setBgBtnOpacity(0);
    buyFoodPage_->showByScale(false, PAGE_SECONDS);
}

// Reports the purchase first, so the owner can record it before the bought form appears. The
// buying form is hidden before its pointer is overwritten, as nothing else here keeps hold of it.
void UIPopupShopPage::shopPieceBuyBtnCallback(int index) {
    if (bought_) {
        bought_(GameConstant::PIECE, index);
    }
    if (buyFoodPage_ != nullptr) {
        buyFoodPage_->hide(false);
    }
    buyFoodPage_ =
        UIPopupShopBuyPiecePage::create(index, [this](engine::Ref* page) { shopPieceCloseBtnCallback(page); });
    if (buyFoodPage_ == nullptr) {
        return;
    }
    buyFoodPage_->setPosition(Game::SCREEN_CENTER);
    buyFoodPage_->setName("boughtFood");
    addChild(buyFoodPage_, BUY_FOOD_Z);
    buyFoodPage_->setBgBtnOpacity(0);
    buyFoodPage_->show();
    buyFoodPage_->playBuyEffect();
}

// Closes either form. Setting the pointer to null is what allows the next food to be opened.
void UIPopupShopPage::shopPieceCloseBtnCallback(engine::Ref*) {
    if (buyFoodPage_ != nullptr) {
        buyFoodPage_->hideByScale(false, true, PAGE_SECONDS);
        buyFoodPage_ = nullptr;
    }
}

void UIPopupShopPage::buyItem(ItemType type, int index) {
    AudioManager::getInstance().playSfx(BUY_SOUND, false);
    const Offer* offer = getOffer(type, index);
    const int price = offer != nullptr ? offer->price : priceOf(type, index);
    if (type >= 0 && type < TAB_COUNT && tabPages_[type] != nullptr) {
        const engine::Vec2 scrolled = lists_[type]->getInnerContainerPosition();
        createTabPage(type);
        lists_[type]->setInnerContainerPosition(scrolled);
        tabPages_[type]->setVisible(type == tab_);
    }

    const int spent = -price;
    engine::Label* flying = addAnchoredLabel(getBaseNode(), (spent >= 0 ? "+" : "") + std::to_string(spent),
                                             Game::FONT_HELVETICA, 28, kCaptionColor, {}, kOverContentZ, {1, 0.5f});
    flying->setName("spent");
    Game::moveUpNode(flying, pointLabel_->getPosition() + engine::Vec2{-35, 0}, false);
    refresh();
}

void UIPopupShopPage::refresh() {
    const int points = gameManager_->getCoin();
    pointLabel_->setString(std::to_string(points) + "pt");
    placePointIcon();
    for (const ItemType tab : {GameConstant::LUNCH_BOX, GameConstant::LUNCH_MAT, GameConstant::TOPPING}) {
        for (const Offer& offer : offers_[tab]) {
            if (offer.button->isEnabled()) {
                offer.button->setEnabled(points >= offer.price);
            }
        }
    }
}
