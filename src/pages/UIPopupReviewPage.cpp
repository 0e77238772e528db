#include "pages/UIPopupReviewPage.h"

#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

using PageStyle::kContentZ;
using PageStyle::kTitleZ;

namespace {

// Shared by all three steps, so text and buttons keep their places when the step changes.
const engine::Vec2 kTextAt{0, 100};
const engine::Vec2 kYesAt{-120, -90};
const engine::Vec2 kNoAt{120, -90};

} // namespace

UIPopupReviewPage* UIPopupReviewPage::create(Callback close, Callback review, Callback email) {
    auto* page = engine::createAutoreleased<UIPopupReviewPage>();
    if (page != nullptr) {
        page->setup(std::move(close), std::move(review), std::move(email));
        page->hide(false);
    }
    return page;
}

engine::Node* UIPopupReviewPage::addStep(const char* name, const char* text, bool visible) {
    engine::Node* step = engine::Node::create();
    step->setName(name);
    step->setVisible(visible);
    getBaseNode()->addChild(step, kContentZ);
    PageParts::addSprite(step, text, kTextAt, 0, "text");
    return step;
}

void UIPopupReviewPage::setup(Callback close, Callback review, Callback email) {
    ready_ = false;
    setupPopupNode(UIPopupConstant::SMALL, std::move(close));
    setBgBtnOpacity(0);
    review_ = std::move(review);
    email_ = std::move(email);
    PageParts::addSprite(getBaseNode(), "ttl_review.png", {-100, 200}, kTitleZ, "title");

    // Serves both "not now" buttons, which leave the popup through the same inherited callback.
    auto closeButton = [this](engine::Ref* sender) {
        closeBtnCallback(sender);
    };
    askStep_ = addStep("ask_step", "txt_evaluation_01.png", true);
    // Yes and no share one handler, which tells them apart by the tag set here.
    PageParts::addButton(
        askStep_, "btn_evaluation_yes_off.png", kYesAt, 0, [this](engine::Ref* sender) { askBtnCallback(sender); },
        "yes")
        ->setTag(YES_TAG);
    PageParts::addButton(
        askStep_, "btn_evaluation_no_off.png", kNoAt, 0, [this](engine::Ref* sender) { askBtnCallback(sender); }, "no")
        ->setTag(NO_TAG);

    reviewStep_ = addStep("review_step", "txt_evaluation_02.png", false);
    PageParts::addButton(
        reviewStep_, "btn_review_yes_off.png", kYesAt, 0, [this](engine::Ref* sender) { reviewBtnCallback(sender); },
        "rate");
    PageParts::addButton(reviewStep_, "btn_review_no_off.png", kNoAt, 0, closeButton, "not_now");

    mailStep_ = addStep("mail_step", "txt_evaluation_03.png", false);
    PageParts::addButton(
        mailStep_, "btn_evaluation_mail_off.png", kYesAt, 0, [this](engine::Ref* sender) { emailBtnCallback(sender); },
        "mail");
    PageParts::addButton(mailStep_, "btn_review_no_off.png", kNoAt, 0, closeButton, "not_now");
    ready_ = true;
}

void UIPopupReviewPage::askBtnCallback(engine::Ref* sender) {
    playButtonSound();
    const auto* button = dynamic_cast<engine::Node*>(sender);
    // Anything that is not the yes button counts as a no, a null sender included.
    const bool yes = button != nullptr && button->getTag() == YES_TAG;
    (yes ? reviewStep_ : mailStep_)->setVisible(true);
    askStep_->setVisible(false);
}

void UIPopupReviewPage::reviewBtnCallback(engine::Ref*) {
    playButtonSound();
    if (review_) {
        // The copy keeps the function alive if the owner removes the page, and review_ with it,
        // during the call. The page itself neither closes nor changes step here.
        const Callback review = review_;
        review(this);
    }
}

void UIPopupReviewPage::emailBtnCallback(engine::Ref*) {
    playButtonSound();
    if (email_) {
        // Copied for the same reason as in reviewBtnCallback().
        const Callback email = email_;
        email(this);
    }
}
