/*
 * Builds the popup's scrolling list of topping rows and passes taps on to callbacks that the owner
 * supplied. create() runs setup(), which builds every row once and leaves the page hidden until it
 * is shown. createRow() fills buttons_ and notices_ in step, so refresh() and reset() can walk
 * both with one index. dialog_ and resetPage_ double as open flags: while one is set, another tap
 * on its button opens nothing more.
 */
#include "pages/UIPopupToppingPage.h"

#include "pages/PageStyle.h"

#include "app/Game.h"
#include "board/FrameNames.h"
#include "model/GameManager.h"
#include "pages/PageList.h"
#include "pages/UIPopupToppingResetPage.h"
#include "services/LocaleManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"

#include "engine/core/Label.h"
#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"

using PageStyle::kContentZ;
using PageStyle::kControlZ;
using PageStyle::kOverContentZ;
using PageStyle::kTextColor;
using PageStyle::kTitleZ;
using PageStyle::kTopContentZ;
using PageStyle::kWarningColor;

namespace {

constexpr float kSlideSeconds = 0.3f;
// The view is exactly three rows high (3 * 110 = 330). The corner's x of -260 is half the width of
// 520, which centres the list on the base node.
const engine::Size kViewSize{520, 330};
const engine::Vec2 kViewCorner{-260, -185};
constexpr float kTextSize = 15;

// Normal and pressed states share one image. Only the topping buttons pass a disabled image, since
// they are the ones refresh() can disable.
SmartButton* frameButton(const std::string& image, const std::string& disabled = "") {
    return SmartButton::create(image, image, disabled, engine::Widget::TextureResType::Plist);
}

engine::Sprite* frameSprite(const std::string& name, engine::Vec2 position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    sprite->setPosition(position);
    return sprite;
}

} // namespace

UIPopupToppingPage* UIPopupToppingPage::create(Callback close, ToppingCallback topping, Callback reset, Callback end) {
    auto* page = engine::createAutoreleased<UIPopupToppingPage>();
    if (page == nullptr || !page->setup(std::move(close), std::move(topping), std::move(reset), std::move(end))) {
        return nullptr;
    }
    page->hide(false);
    return page;
}

// The managers must be fetched before createContentPage(), which reads toppings_ to build the
// rows.
bool UIPopupToppingPage::setup(Callback, ToppingCallback topping, Callback reset, Callback end) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::LARGE);
    setBgBtnOpacity(0);
    gameManager_ = &Game::gameManager();
    placement_ = gameManager_->getBlockToppingManager();
    toppings_ = gameManager_->getToppingManager();
    topping_ = std::move(topping);
    reset_ = std::move(reset);
    end_ = std::move(end);

    engine::Node* base = getBaseNode();
    base->addChild(frameSprite("ttl_topping.png", {-145, 285}), kTitleZ);
    base->addChild(frameSprite("txt_topping.png", {150, 245}), kContentZ);
    base->addChild(frameSprite("ttl_select_topping.png", {0, 190}), kContentZ);
    cancelButton_ = frameButton("btn_cancel_off.png");
    cancelButton_->setPosition(-125, -235);
    cancelButton_->addClickEventListener([this](engine::Ref* sender) { resetBtnCallback(sender); });
    base->addChild(cancelButton_, kControlZ);
    completeButton_ = frameButton("btn_complete_off.png");
    completeButton_->setPosition(125, -235);
    completeButton_->addClickEventListener([this](engine::Ref* sender) { confirmBtnCallback(sender); });
    base->addChild(completeButton_, kControlZ);
    createContentPage();
    ready_ = true;
    return true;
}

// The owned toppings are read once, here, so one gained later gets no row on this page. The column
// height follows the count: three toppings give 330 and just fill the view, a fourth gives 440 and
// makes it scroll.
void UIPopupToppingPage::createContentPage() {
    const std::vector<int> owned = toppings_->getIndexList(true);
    PageList list = PageList::create(kViewSize, kViewCorner, ROW_HEIGHT * static_cast<float>(owned.size()));
    for (const int topping : owned) {
        list.column->addChild(createRow(topping));
    }
    list_ = list.view;
    getBaseNode()->addChild(list_, kControlZ);
}

engine::Node* UIPopupToppingPage::createRow(int topping) {
    auto* row = engine::HBox::create({kViewSize.width, ROW_HEIGHT});
    row->setLayoutGravity(engine::Widget::LinearGravity::CenterHorizontal);
    auto* panel = engine::Layout::create();
    panel->setContentSize({ROW_WIDTH, ROW_HEIGHT});
    panel->setLayoutGravity(engine::Widget::LinearGravity::CenterVertical);
    // Half of the spare width, (520 - 430) / 2 = 45, goes in front of the panel to centre it in
    // the row.
    panel->setLayoutMargin({(kViewSize.width - ROW_WIDTH) / 2, 0, 0, 0});
    row->addChild(panel);

    // The panel's centre, (215, 55), from which the row's parts are placed: the thumbnail lands at
    // (30, 55), the name plate at (80, 83) and the button at (385, 55).
    const engine::Vec2 frame{ROW_WIDTH / 2, ROW_HEIGHT / 2};
    panel->addChild(frameSprite("frame_topping.png", frame), kContentZ);
    panel->addChild(frameSprite(FrameNames::format("thum_topping_%02d.png", topping), frame + engine::Vec2{-185, 0}),
                    kOverContentZ);
    engine::Sprite* plate =
        frameSprite(FrameNames::format("txt_topping_%02d.png", topping), frame + engine::Vec2{-135, 28});
    // Anchored at the left edge, so names of different widths all start at the same x; the
    // description and the notice below do the same.
    plate->setAnchorPoint({0, 0.5f});
    panel->addChild(plate, kOverContentZ);

    const ToppingData* data = toppings_->getToppingData(topping);
    // A topping without data still gets its row, with an empty description.
    engine::Label* description =
        engine::Label::createWithTTF(data != nullptr ? data->getDescription() : "", Game::getTxtFontName(), kTextSize,
                                     {240, 45}, engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    description->setTextColor(kTextColor);
    description->setAnchorPoint({0, 0.5f});
    description->setPosition(plate->getPosition() + engine::Vec2{0, -38});
    panel->addChild(description, kContentZ);

    engine::Label* notice = engine::Label::createWithTTF(
        LocaleManager::getInstance().getString("TEXT_TOPPING_CANNOT_ADD"), Game::getTxtFontName(), kTextSize);
    notice->setTextColor(kWarningColor);
    notice->setAnchorPoint({0, 0.5f});
    notice->setPosition(plate->getPosition() + engine::Vec2{0, -60});
    notice->setVisible(false);
    panel->addChild(notice, kContentZ);
    // Every row stores a notice, even though it starts hidden, because notices_[i] must belong to
    // the same row as buttons_[i].
    notices_.push_back(notice);

    SmartButton* button = frameButton("btn_topping_off.png", "btn_topping_dark.png");
    button->setPosition(frame + engine::Vec2{170, 0});
    // The tag carries the topping's index. refresh() and toppingBtnCallback() both read it back,
    // so it must not be used for anything else.
    button->setTag(topping);
    button->addClickEventListener([this](engine::Ref* sender) { toppingBtnCallback(sender); });
    panel->addChild(button, kTopContentZ);
    buttons_.push_back(button);
    return row;
}

// Asks the placement manager about each row's topping by its tag. Without a manager every row
// counts as full: dark button, visible notice.
void UIPopupToppingPage::refresh() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const bool canAdd = placement_ != nullptr && placement_->canAddTopping(buttons_[i]->getTag());
        buttons_[i]->setEnabled(canAdd);
        notices_[i]->setVisible(!canAdd);
    }
}

// Enables every row without asking the placement manager, so it suits a box whose toppings have
// just been cleared; after any other change use refresh().
void UIPopupToppingPage::reset() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setEnabled(true);
        notices_[i]->setVisible(false);
    }
}

// The row is left as it was after the tap. Its button and notice change only when the owner calls
// refresh().
void UIPopupToppingPage::toppingBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (button != nullptr && topping_) {
        topping_(button->getTag());
    }
}

void UIPopupToppingPage::confirmBtnCallback(engine::Ref*) {
    playButtonSound();
    if (dialog_ != nullptr) {
        return;
    }
    dialog_ = UIDialogNode::createDialog([this](engine::Ref* sender) { dialogConfirmBtnCallback(sender); },
                                         [this](engine::Ref* sender) { dialogCancelBtnCallback(sender); });
    dialog_->setPosition(Game::SCREEN_CENTER);
    dialog_->setContentTxt(LocaleManager::getInstance().getString("TEXT_ASK_END_TOPPING"));
    addChild(dialog_, DIALOG_Z);
    dialog_->showFromTop(kSlideSeconds);
}

// dialog_ is cleared before end_ runs, so code reached from there finds no open dialog through
// getDialog(). The local copy keeps the pointer for the hide that follows.
void UIPopupToppingPage::dialogConfirmBtnCallback(engine::Ref*) {
    UIDialogNode* dialog = dialog_;
    dialog_ = nullptr;
    if (end_) {
        end_(nullptr);
    }
    if (dialog != nullptr) {
        dialog->hide(false);
    }
}

void UIPopupToppingPage::dialogCancelBtnCallback(engine::Ref*) {
    if (dialog_ != nullptr) {
        dialog_->hideToTop(true, kSlideSeconds);
        // Forgotten as soon as the slide starts, so complete can open a new dialog while this one
        // is still leaving.
        dialog_ = nullptr;
    }
}

void UIPopupToppingPage::resetBtnCallback(engine::Ref*) {
    playButtonSound();
    if (resetPage_ != nullptr) {
        return;
    }
    resetPage_ = UIPopupToppingResetPage::create([this](engine::Ref* sender) { resetBackBtnCallback(sender); },
                                                 [this](engine::Ref* sender) { resetConfirmBtnCallback(sender); });
    // On failure resetPage_ stays null, so the next tap simply tries again.
    if (resetPage_ == nullptr) {
        return;
    }
    resetPage_->setPosition(Game::SCREEN_CENTER);
    addChild(resetPage_, RESET_PAGE_Z);
    resetPage_->showByScale(false, kSlideSeconds);
}

// Reports the reset first, then closes the page the same way as back does. No sound is played
// here, since the reset page has already played it for the tap.
void UIPopupToppingPage::resetConfirmBtnCallback(engine::Ref* sender) {
    if (reset_) {
        reset_(nullptr);
    }
    resetBackBtnCallback(sender);
}

// Serves both back and confirm. Clearing the pointer at once makes a repeated close do nothing and
// lets cancel open a new reset page.
void UIPopupToppingPage::resetBackBtnCallback(engine::Ref*) {
    if (resetPage_ != nullptr) {
        resetPage_->hideByScale(false, true, kSlideSeconds);
        resetPage_ = nullptr;
    }
}
