/*
 * Builds the popup shown before a game and turns its taps into callbacks for the owner. setup lays
 * out the fixed controls and opens the first tab through menuBtnCallback, the same path a tap
 * takes. A tab's list is built by createTabPage when the tab is first opened and kept after that,
 * with its page and its row buttons stored under the tab's number. Row taps go through choose,
 * while the check box writes straight to the game manager. Nothing here watches the points or the
 * owned items, so the owner has to call refresh after a purchase.
 */
#include "pages/UIPopupGameSelectPage.h"

#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "pages/PopupList.h"

#include "app/Game.h"
#include "engine/core/Button.h"
#include "engine/core/Label.h"
#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "model/GameManager.h"
#include "model/PieceManager.h"
#include "model/ShopManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include <string>

using PageStyle::kContentZ;
using PageStyle::kControlZ;
using PageStyle::kTopContentZ;

namespace {

const engine::Size kRowSize{430, UIPopupGameSelectPage::ROW_HEIGHT};
const engine::Size kViewSize{520, 330};
// The x is minus half of the view's width (520 / 2 = 260), which centres the list on the page;
// change the two together.
const engine::Vec2 kViewCorner{-260, -185};
const engine::Color4B kDarkPointColor{43, 0, 2, 255};

// The pictures of one tab. The last two are patterns that take the item's index: item 3 on the box
// tab asks for thum_box_03.png and txt_box_03.png.
struct TabLook {
    const char* normal;
    const char* selected;
    const char* title;
    const char* thumbnail;
    const char* namePlate;
};

// Indexed by Tab, so the entries must stay in the order of that enum.
constexpr TabLook kTabs[UIPopupGameSelectPage::TAB_COUNT] = {
    {"btn_shop_box_dark.png", "btn_shop_box_off.png", "ttl_select_box.png", "thum_box_%02d.png", "txt_box_%02d.png"},
    {"btn_shop_closs_dark.png", "btn_shop_closs_on.png", "ttl_select_cloth.png", "thum_cloth_%02d.png",
     "txt_cloth_%02d.png"},
};

// The Plist type makes the names sprite frames of a loaded sheet instead of image files. An empty
// disabled name is for buttons this page does not disable.
SmartButton* frameButton(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return SmartButton::create(normal, pressed, disabled, engine::Widget::TextureResType::Plist);
}

} // namespace

using PageParts::addAnchoredSprite;
using PageParts::numbered;

// The page comes back autoreleased and hidden: the owner has to attach or retain it, and then show
// it.
UIPopupGameSelectPage* UIPopupGameSelectPage::create(Callback close, Callback play, IndexCallback box,
                                                     IndexCallback cloth, Callback shop) {
    auto* page = engine::createAutoreleased<UIPopupGameSelectPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(play), std::move(box), std::move(cloth), std::move(shop));
        page->hide(false);
    }
    return page;
}

void UIPopupGameSelectPage::setup(Callback close, Callback play, IndexCallback box, IndexCallback cloth,
                                  Callback shop) {
    // Keeps menuBtnCallback silent while setup itself opens the first tab; the click sound is for
    // the player's taps.
    ready_ = false;
    setupPopupNode(UIPopupConstant::LARGE, std::move(close));
    setBgBtnOpacity(0);
    gameManager_ = &Game::gameManager();
    play_ = std::move(play);
    box_ = std::move(box);
    cloth_ = std::move(cloth);
    shop_ = std::move(shop);
    engine::Node* base = getBaseNode();

    addAnchoredSprite(base, "ttl_ready.png", {-145, 285}, 5);

    // The tab buttons stand 95 apart, at x 90 and 185.
    engine::Vec2 tabPlace{90, 280};
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        SmartButton* button = frameButton(kTabs[tab].normal, kTabs[tab].selected, kTabs[tab].selected);
        button->setPosition(tabPlace);
        // The tag carries the Tab value, which is how menuBtnCallback knows the tab that was
        // tapped.
        button->setTag(tab);
        button->addClickEventListener([this](engine::Ref* sender) { menuBtnCallback(sender); });
        base->addChild(button, kControlZ);
        tabButtons_[tab] = button;
        tabPlace = tabPlace + engine::Vec2{95, 0};
    }

    startButton_ = frameButton("btn_start_off.png", "btn_start_off.png", "");
    startButton_->setPosition(0, -235);
    startButton_->setName("play");
    startButton_->addClickEventListener([this](engine::Ref* sender) { playBtnCallback(sender); });
    base->addChild(startButton_, kControlZ);

    shopButton_ = frameButton("btn_shop_start.png", "btn_shop_start.png", "");
    shopButton_->setPosition(startButton_->getPosition() + engine::Vec2{-210, 20});
    shopButton_->setName("shop");
    shopButton_->addClickEventListener([this](engine::Ref* sender) { shopBtnCallback(sender); });
    base->addChild(shopButton_, kControlZ);

    const int points = gameManager_->getCoin();
    // Anchored at its right edge, so a longer number grows to the left, away from the start
    // button. That moves its left edge, which is why the icon needs placing again after each
    // change of text.
    pointLabel_ =
        PageParts::addAnchoredLabel(base, std::to_string(points) + "pt", Game::FONT_HELVETICA, 24, kDarkPointColor,
                                    shopButton_->getPosition() + engine::Vec2{60, -45}, kContentZ, {1, 0.5f});
    pointLabel_->setName("points");
    pointIcon_ = addAnchoredSprite(base, "icon_point.png", {}, kContentZ, {1, 0.5f});
    placePointIcon();

    const engine::Vec2 checkPlace = startButton_->getPosition() + engine::Vec2{190, 5};
    // The check box is two buttons on one spot, one per state. Both start hidden, and showing one
    // of them is what makes the box appear.
    randomOff_ =
        engine::Button::create("checkbox_off.png", "checkbox_off.png", "", engine::Widget::TextureResType::Plist);
    randomOn_ = engine::Button::create("checkbox_on.png", "checkbox_on.png", "", engine::Widget::TextureResType::Plist);
    randomOff_->setName("randomOff");
    randomOn_->setName("randomOn");
    for (engine::Button* box : {randomOff_, randomOn_}) {
        box->setPosition(checkPlace);
        box->setVisible(false);
        box->addClickEventListener([this](engine::Ref* sender) { randomBtnCallback(sender); });
        base->addChild(box, kControlZ);
    }
    // With no food bought both stay hidden. Otherwise exactly one is shown, matching the stored
    // setting.
    if (gameManager_->getPieceManager()->haveBoughtPiece()) {
        randomOff_->setVisible(!gameManager_->isRandomPiece());
        randomOn_->setVisible(!randomOff_->isVisible());
    }

    // Needs the tab buttons and gameManager_ in place, since it builds the box list from the
    // player's items.
    menuBtnCallback(tabButtons_[BOX_TAB]);
    ready_ = true;
}

// Puts the icon's right edge 5 left of the text. The label's x is -150, so a text 60 wide puts the
// icon at -150 - 65 = -215. Call it after every change of the label's string.
void UIPopupGameSelectPage::placePointIcon() {
    const engine::Vec2 label = pointLabel_->getPosition();
    pointIcon_->setPosition(label.x - (pointLabel_->getContentSize().width + 5), label.y);
}

// Asked afresh on each call, so that refresh can compare the present count with the rows already
// built.
std::vector<int> UIPopupGameSelectPage::ownedItems(Tab tab) const {
    const ShopManager* shop = gameManager_->getShopManager();
    return tab == BOX_TAB ? shop->getLunchBoxIndexList(true) : shop->getLunchMatIndexList(true);
}

int UIPopupGameSelectPage::selectedItem(Tab tab) const {
    return tab == BOX_TAB ? gameManager_->getSelectedLunchBoxIndex() : gameManager_->getSelectedLunchMatIndex();
}

// Builds the tab's page from the current items and selection. It overwrites the stored page
// pointer without detaching an old page, so the caller must have removed that one first.
void UIPopupGameSelectPage::createTabPage(Tab tab) {
    rowButtons_[tab].clear();
    engine::Node* page = engine::Node::create();
    page->setName(tab == BOX_TAB ? "boxTab" : "clothTab");
    getBaseNode()->addChild(page, kContentZ);
    tabPages_[tab] = page;
    addAnchoredSprite(page, kTabs[tab].title, {0, 180}, kContentZ);

    const std::vector<int> items = ownedItems(tab);
    const int selected = selectedItem(tab);
    PopupList list = PopupList::create(kViewSize, kRowSize, static_cast<int>(items.size()), kViewCorner);
    const engine::Vec2 center{kRowSize.width / 2, kRowSize.height / 2};
    for (size_t row = 0; row < items.size(); ++row) {
        const int item = items[row];
        engine::Layout* panel = list.panels[row];
        engine::Button* button =
            engine::Button::create("frame_start_select_dummy.png", "frame_start_select_dummy.png",
                                   "frame_start_select.png", engine::Widget::TextureResType::Plist);
        button->setPosition(center);
        button->setTag(item);
        // The selected row is the disabled one: it shows the highlight through its disabled
        // picture and takes no taps.
        button->setEnabled(item != selected);
        button->addClickEventListener([this, tab](engine::Ref* sender) { choose(tab, sender); });
        panel->addChild(button, kTopContentZ);
        rowButtons_[tab].push_back(button);

        engine::Sprite* frame = addAnchoredSprite(panel, "frame_start.png", center, kContentZ);
        const engine::Size frameSize = frame->getContentSize();
        const engine::Vec2 frameCenter{frameSize.width / 2, frameSize.height / 2};
        // Children of the frame are placed from its lower left corner, so the offsets start from
        // the frame's centre.
        addAnchoredSprite(frame, numbered(kTabs[tab].thumbnail, item), frameCenter + engine::Vec2{-140, 0}, 0);
        addAnchoredSprite(frame, numbered(kTabs[tab].namePlate, item), frameCenter + engine::Vec2{60, 0}, 0);
    }
    page->addChild(list.view, kControlZ);
}

// Opens the tab named by the sender's tag. A sender that is no node, or has any tag other than
// CLOTH_TAB, opens the box tab.
void UIPopupGameSelectPage::menuBtnCallback(engine::Ref* sender) {
    if (ready_) {
        playButtonSound();
    }
    const auto* button = dynamic_cast<engine::Node*>(sender);
    tab_ = button != nullptr && button->getTag() == CLOTH_TAB ? CLOTH_TAB : BOX_TAB;
    // Null means the tab was not opened yet, or refresh dropped its outdated list.
    if (tabPages_[tab_] == nullptr) {
        createTabPage(tab_);
    }
    PageParts::showTab(tabButtons_.data(), tabPages_.data(), TAB_COUNT, tab_);
}

// The rows call choose directly; this entry fixes the tab and expects a sender tagged with the
// item's index.
void UIPopupGameSelectPage::lunchBoxBtnCallback(engine::Ref* sender) {
    choose(BOX_TAB, sender);
}

void UIPopupGameSelectPage::lunchMatBtnCallback(engine::Ref* sender) {
    choose(CLOTH_TAB, sender);
}

// Moves the highlight by disabling the tapped row and enabling the others: with rows 0, 2 and 5, a
// tap on 2 leaves 0 and 5 enabled. The owner must store the reported index, because createTabPage
// reads the selection from the game manager when the list is built again.
void UIPopupGameSelectPage::choose(Tab tab, engine::Ref* sender) {
    playButtonSound();
    const auto* clicked = dynamic_cast<engine::Node*>(sender);
    if (clicked == nullptr) {
        return;
    }
    const int index = clicked->getTag();
    for (engine::Button* button : rowButtons_[tab]) {
        button->setEnabled(button->getTag() != index);
    }
    const IndexCallback& report = tab == BOX_TAB ? box_ : cloth_;
    if (report) {
        report(index);
    }
}

void UIPopupGameSelectPage::playBtnCallback(engine::Ref*) {
    playButtonSound();
    if (play_) {
        play_(nullptr);
    }
}

void UIPopupGameSelectPage::shopBtnCallback(engine::Ref*) {
    playButtonSound();
    if (shop_) {
        shop_(nullptr);
    }
}

// The tapped box gives way to the other one: a tap on randomOff_ shows randomOn_ and stores true.
// The sender must be one of the two, as both visibilities come from comparing with it.
void UIPopupGameSelectPage::randomBtnCallback(engine::Ref* sender) {
    playButtonSound();
    randomOff_->setVisible(sender == randomOn_);
    randomOn_->setVisible(sender == randomOff_);
    gameManager_->setRandomPiece(randomOn_->isVisible());
}

void UIPopupGameSelectPage::refresh() {
    const int points = gameManager_->getCoin();
    pointLabel_->setString(std::to_string(points) + "pt");
    placePointIcon();
    for (const Tab tab : {BOX_TAB, CLOTH_TAB}) {
        // A tab never opened has nothing to update, and an equal count keeps the list. Three rows
        // against four owned items means a rebuild.
        if (tabPages_[tab] == nullptr || ownedItems(tab).size() == rowButtons_[tab].size()) {
            continue;
        }
        tabPages_[tab]->removeFromParent();
        tabPages_[tab] = nullptr;
        rowButtons_[tab].clear();
        // Only the tab in view is rebuilt at once; the other waits, with a null page, until
        // menuBtnCallback opens it.
        if (tab == tab_) {
            createTabPage(tab);
        }
    }
    // Both hidden means no food had been bought so far. From here on one box is visible, and
    // randomBtnCallback swaps them.
    if (!randomOff_->isVisible() && !randomOn_->isVisible() && gameManager_->getPieceManager()->haveBoughtPiece()) {
        randomOff_->setVisible(true);
    }
}
