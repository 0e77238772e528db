/*
 * Builds a message dialog on top of the popup page: a frame, a text label fitted inside it, and no
 * button, one button or two, depending on the type. The createDialog overloads go through
 * createWith to setup, which lays everything out relative to the frame in the base node, so the
 * content moves with the page's transitions. A button click goes through its handler to answer,
 * which plays the sound and runs the stored callback with the dialog as argument. Nothing here
 * hides or removes the dialog after a click; that is left to the callback.
 */
#include "ui/UIDialogNode.h"

#include "app/Game.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <cmath>

namespace {

const engine::Color4B kTextColor{105, 76, 42, 255};
// The text area is the frame less 35 points each side and a 140-point band of height; its lower
// edge sits 120 points above the frame's, clear of the buttons.
constexpr float kTextMarginWidth = 70.0f;
constexpr float kTextMarginHeight = 140.0f;
constexpr float kTextBottom = 120.0f;
// Buttons sit 80 points above the frame's lower edge.
constexpr float kButtonRowHeight = 80.0f;

// Shared by the three factories. Set-up is skipped when creation fails, and the null pointer is
// passed on to the caller.
UIDialogNode* createWith(UIDialogConstant::DialogType type, UIDialogNode::Callback confirm,
                         UIDialogNode::Callback cancel) {
    UIDialogNode* dialog = engine::createAutoreleased<UIDialogNode>();
    if (dialog != nullptr) {
        dialog->setup(type, std::move(confirm), std::move(cancel));
    }
    return dialog;
}

} // namespace

UIDialogNode* UIDialogNode::createDialog() {
    // No button is made for this type, so the owner has to take the dialog away itself.
    return createWith(UIDialogConstant::NONE, {}, {});
}

UIDialogNode* UIDialogNode::createDialog(Callback close) {
    // The close callback is stored in the cancel slot, which closeBtnCallback reads.
    return createWith(UIDialogConstant::CLOSE, {}, std::move(close));
}

UIDialogNode* UIDialogNode::createDialog(Callback confirm, Callback cancel) {
    return createWith(UIDialogConstant::CONFIRM, std::move(confirm), std::move(cancel));
}

UIDialogNode::~UIDialogNode() = default;

void UIDialogNode::setup(UIDialogConstant::DialogType type, Callback confirm, Callback cancel) {
    // This comes first because it creates the base node that the frame, label and buttons are
    // added to.
    setupBaseNode();
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
    type_ = type;
    tag_ = INITIAL_TAG;

    // The frame must be in place before the label and the buttons, as both take their positions
    // from its size and position.
    frameImage_ = engine::Sprite::createWithSpriteFrameName(FRAME_IMAGE);
    const engine::Size frameSize = frameImage_->getContentSize();
    // Subtracting half the height puts the frame's upper edge at SCREEN_CENTER.y: with a centre of
    // 500 and a height of 400 the frame is centred at 300 and reaches up to 500.
    frameImage_->setPosition(0, Game::SCREEN_CENTER.y - frameSize.height / 2);
    frameImage_->setName("frame");
    getBaseNode()->addChild(frameImage_, FRAME_Z);

    createContentLabel("", DEFAULT_FONT_SIZE);

    const engine::Vec2 frame = frameImage_->getPosition();
    // Truncation keeps the offset from the frame's centre a whole number. For a height of 401 it
    // is 80 - 200.5 = -120.5, cut to -120.
    const float row = frame.y + std::trunc(kButtonRowHeight - frameSize.height / 2);
    // Buttons that the type does not call for stay null, which is why the button accessors below
    // check before use.
    switch (type) {
    case UIDialogConstant::CLOSE:
        closeButton_ = addButton(OK_IMAGE, {frame.x, row}, &UIDialogNode::closeBtnCallback);
        break;
    case UIDialogConstant::CONFIRM:
        confirmButton_ = addButton(OK_IMAGE, {frame.x + BUTTON_SPACING, row}, &UIDialogNode::confirmBtnCallback);
        cancelButton_ = addButton(CANCEL_IMAGE, {frame.x - BUTTON_SPACING, row}, &UIDialogNode::cancelBtnCallback);
        break;
    default:
        break;
    }
}

SmartButton* UIDialogNode::addButton(const char* image, engine::Vec2 position,
                                     void (UIDialogNode::*handler)(engine::Ref*)) {
    SmartButton* button = SmartButton::create(image, image, "", engine::Widget::TextureResType::Plist);
    if (button == nullptr) {
        return nullptr;
    }
    button->setPosition(position);
    // One listener shape serves all the buttons: the member function to call is captured along
    // with the dialog.
    button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    getBaseNode()->addChild(button, BUTTON_Z);
    return button;
}

void UIDialogNode::createContentLabel(const std::string& text, int fontSize) {
    // The label is rebuilt rather than changed, so a line height set earlier is lost with the old
    // one; set the font size first and the line height afterwards.
    if (contentLabel_ != nullptr) {
        contentLabel_->removeFromParent();
        contentLabel_ = nullptr;
    }
    const engine::Size frameSize = frameImage_->getContentSize();
    const engine::Size area{frameSize.width - kTextMarginWidth, frameSize.height - kTextMarginHeight};
    contentLabel_ = engine::Label::createWithTTF(text, Game::getTxtFontName(), static_cast<float>(fontSize), area,
                                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    contentLabel_->setTextColor(kTextColor);
    // Text too long for the area is made smaller until it fits, so the font size is an upper
    // limit.
    contentLabel_->setOverflow(engine::Label::Overflow::Shrink);
    const engine::Vec2 frame = frameImage_->getPosition();
    // The label is placed by its centre. With a frame 500 high the area is 360 high, so the centre
    // is -250 + 120 + 180 = 50 above the frame's centre, leaving 20 free at the top.
    contentLabel_->setPosition(frame.x, frame.y - frameSize.height / 2 + kTextBottom + area.height / 2);
    contentLabel_->setName("message");
    getBaseNode()->addChild(contentLabel_, LABEL_Z);
}

void UIDialogNode::setContentTxt(const std::string& text) {
    contentLabel_->setString(text);
}

void UIDialogNode::setContentTxtFontSize(int fontSize) {
    // One arm of the conditional is a temporary, so the result is a copy of the text and stays
    // valid while createContentLabel removes the old label.
    createContentLabel(contentLabel_ != nullptr ? contentLabel_->getString() : std::string(), fontSize);
}

void UIDialogNode::setContentTxtLineHeight(int lineHeight) {
    contentLabel_->setLineHeight(static_cast<float>(lineHeight));
}

void UIDialogNode::setConfirmBtnPosition(const engine::Vec2& position) {
    if (confirmButton_ != nullptr) {
        confirmButton_->setPosition(position);
    }
}

void UIDialogNode::setCancelBtnPosition(const engine::Vec2& position) {
    if (cancelButton_ != nullptr) {
        cancelButton_->setPosition(position);
    }
}

engine::Vec2 UIDialogNode::getConfirmBtnPosition() const {
    // Without a confirm button the result is a default vector, which a caller cannot tell from a
    // real position of the same value.
    return confirmButton_ != nullptr ? confirmButton_->getPosition() : engine::Vec2{};
}

engine::Vec2 UIDialogNode::getCancelBtnPosition() const {
    return cancelButton_ != nullptr ? cancelButton_->getPosition() : engine::Vec2{};
}

void UIDialogNode::setCancelBtnImage(const std::string& frameName) {
    if (cancelButton_ != nullptr) {
        // Both states get the same frame, as they do when addButton creates the button.
        cancelButton_->loadTextureNormal(frameName, engine::Widget::TextureResType::Plist);
        cancelButton_->loadTexturePressed(frameName, engine::Widget::TextureResType::Plist);
    }
}

void UIDialogNode::setFrameImgVisible(bool visible) {
    // Only the frame's picture is affected; the text and buttons are its siblings in the base node
    // and stay visible.
    frameImage_->setVisible(visible);
}

void UIDialogNode::addContentNode(engine::Node* node) {
    if (node != nullptr) {
        getBaseNode()->addChild(node, CONTENT_NODE_Z);
    }
}

void UIDialogNode::answer(const Callback& callback) {
    // The sound plays even when no callback was given.
    playButtonSound();
    if (callback) {
        // A copy: the owner's callback may remove the dialog.
        const Callback call = callback;
        // This has to stay the last statement, because the dialog may no longer exist once the
        // callback returns.
        call(this);
    }
}

void UIDialogNode::closeBtnCallback(engine::Ref*) {
    answer(cancel_);
}

void UIDialogNode::confirmBtnCallback(engine::Ref*) {
    answer(confirm_);
}

void UIDialogNode::cancelBtnCallback(engine::Ref*) {
    answer(cancel_);
}
