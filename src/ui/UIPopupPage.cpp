/*
 * Builds a popup's frame and optional close button on the base node, then passes each press of
 * that button to the stored callback. setupBaseNode() has to run first, since the frame and the
 * button become children of the node it prepares.
 */
#include "ui/UIPopupPage.h"

#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Sprite.h"

namespace {

// On a small frame the close button sits this much lower, its centre just inside the top edge.
constexpr float kSmallFrameCloseDrop = 20.0f;

} // namespace

void UIPopupPage::setupPopupNode(UIPopupConstant::PopupSize size, Callback close) {
    setupBaseNode();
    close_ = std::move(close);

    const bool small = size == UIPopupConstant::SMALL;
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(small ? SMALL_FRAME : LARGE_FRAME);
    frame->setPosition(0, 20);
    frame->setName("frame");
    getBaseNode()->addChild(frame, FRAME_Z);

    if (!close_) {
        return;
    }
    SmartButton* button = SmartButton::create(CLOSE_IMAGE, CLOSE_IMAGE, "", engine::Widget::TextureResType::Plist);
    const engine::Size frameSize = frame->getContentSize();
    // Offsets start from the frame's centre: a 600 x 800 frame at (0, 20) puts the button at (230,
    // 430), or (230, 410) when small.
    engine::Vec2 position{frame->getPositionX() + frameSize.width / 2 - 70,
                          frame->getPositionY() + frameSize.height / 2 + 10};
    if (small) {
        position.y -= kSmallFrameCloseDrop;
    }
    button->setPosition(position);
    button->setName("close");
    button->addClickEventListener([this](engine::Ref* sender) { closeBtnCallback(sender); });
    getBaseNode()->addChild(button, CLOSE_BUTTON_Z);
}

void UIPopupPage::closeBtnCallback(engine::Ref*) {
    playButtonSound();
    if (close_) {
        // The copy keeps the callable alive even if the callback destroys this page, and close_
        // with it.
        const Callback close = close_;
        close(nullptr);
    }
}
