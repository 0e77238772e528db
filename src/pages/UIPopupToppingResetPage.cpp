/*
 * Builds a small popup with a question and two buttons, and turns each tap into a sound and a
 * callback. It neither removes toppings nor closes itself: both are left to whoever supplied the
 * callbacks. create() returns it hidden, so the caller has to add and show it.
 */
#include "pages/UIPopupToppingResetPage.h"

#include "pages/PageStyle.h"

#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Sprite.h"

using PageStyle::kContentZ;
using PageStyle::kControlZ;
using PageStyle::kTitleZ;

UIPopupToppingResetPage* UIPopupToppingResetPage::create(Callback back, Callback confirm) {
    auto* page = engine::createAutoreleased<UIPopupToppingResetPage>();
    if (page == nullptr || !page->setup(std::move(back), std::move(confirm))) {
        return nullptr;
    }
    page->hide(false);
    return page;
}

bool UIPopupToppingResetPage::setup(Callback back, Callback confirm) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::SMALL);
    back_ = std::move(back);
    confirm_ = std::move(confirm);
    engine::Node* base = getBaseNode();
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("ttl_topping.png");
    title->setPosition(-100, 200);
    base->addChild(title, kTitleZ);
    engine::Sprite* question = engine::Sprite::createWithSpriteFrameName("txt_topping_delete.png");
    question->setPosition(0, 80);
    base->addChild(question, kContentZ);
    const auto plist = engine::Widget::TextureResType::Plist;
    confirmButton_ = SmartButton::create("btn_cancel_off.png", "btn_cancel_off.png", "", plist);
    confirmButton_->setPosition(0, -5);
    // The listener goes through the method, which looks up confirm_ at the time of the tap.
    confirmButton_->addClickEventListener([this](engine::Ref* sender) { confirmBtnCallback(sender); });
    base->addChild(confirmButton_, kControlZ);
    backButton_ = SmartButton::create("btn_back.png", "btn_back.png", "", plist);
    backButton_->setPosition(-110, -125);
    backButton_->addClickEventListener([this](engine::Ref* sender) { backBtnCallback(sender); });
    base->addChild(backButton_, kControlZ);
    ready_ = true;
    return true;
}

// The callback receives null instead of the button, so it must not rely on its sender.
void UIPopupToppingResetPage::confirmBtnCallback(engine::Ref*) {
    playButtonSound();
    if (confirm_) {
        confirm_(nullptr);
    }
}

// Without a callback the tap only makes its sound and the page stays open.
void UIPopupToppingResetPage::backBtnCallback(engine::Ref*) {
    playButtonSound();
    if (back_) {
        back_(nullptr);
    }
}
