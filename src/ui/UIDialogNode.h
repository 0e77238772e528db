#pragma once

#include "ui/UICustomPage.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine
class SmartButton;

namespace UIDialogConstant {
// Any other value behaves as NONE.
enum DialogType { NONE = 0, CLOSE = 1, CONFIRM = 2 };
} // namespace UIDialogConstant

// The modal message and confirmation dialog: a frame hanging from the top edge of the screen (when
// placed at Game::SCREEN_CENTER), a centred message that shrinks to fit, and no button, one OK button
// or OK (right) and cancel (left).
//
// The dialog never hides itself: its owner's callbacks take it away (cancel: hideToTop(true, 0.3);
// confirm: hide(false), leaving it inert in the scene until its parent goes).
class UIDialogNode : public UICustomPage {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr int FRAME_Z = 5;
    static constexpr int CONTENT_NODE_Z = 2010;
    static constexpr int LABEL_Z = 3000;
    static constexpr int BUTTON_Z = 3005;
    static constexpr int INITIAL_TAG = -99999;
    static constexpr int DEFAULT_FONT_SIZE = 22;
    static constexpr float BUTTON_SPACING = 105.0f;
    static constexpr const char* FRAME_IMAGE = "popup_head.png";
    static constexpr const char* OK_IMAGE = "btn_ok_off.png";
    static constexpr const char* CANCEL_IMAGE = "btn_cansel_off.png";

    // Message only.
    static UIDialogNode* createDialog();
    // One OK button calling `close`.
    static UIDialogNode* createDialog(Callback close);
    // OK calls `confirm`, cancel calls `cancel`.
    static UIDialogNode* createDialog(Callback confirm, Callback cancel);

    ~UIDialogNode() override;
    void setup(UIDialogConstant::DialogType type, Callback confirm, Callback cancel);

    void setContentTxt(const std::string& text);
    // Rebuilds the label at the size, keeping its text.
    void setContentTxtFontSize(int fontSize);
    void setContentTxtLineHeight(int lineHeight);
    void setConfirmBtnPosition(const engine::Vec2& position);
    void setCancelBtnPosition(const engine::Vec2& position);
    // (0, 0) when the dialog has no such button.
    engine::Vec2 getConfirmBtnPosition() const;
    engine::Vec2 getCancelBtnPosition() const;
    // The cancel button's normal and pressed sprite frame.
    void setCancelBtnImage(const std::string& frameName);
    void setBgOpacity(int opacity) { setBgBtnOpacity(opacity); }
    void setFrameImgVisible(bool visible);
    void addContentNode(engine::Node* node);

    // The dialog's own tag, not the scene-graph node's.
    void setTag(int tag) override { tag_ = tag; }
    int getTag() const { return tag_; }
    UIDialogConstant::DialogType getDialogType() const { return type_; }
    engine::Label* getContentLabel() const { return contentLabel_; }
    SmartButton* getCloseButton() const { return closeButton_; }
    SmartButton* getConfirmButton() const { return confirmButton_; }
    SmartButton* getCancelButton() const { return cancelButton_; }

    // Button sound, then the cancel, confirm or cancel callback with the dialog as sender.
    void closeBtnCallback(engine::Ref* sender);
    void confirmBtnCallback(engine::Ref* sender);
    void cancelBtnCallback(engine::Ref* sender);

private:
    void createContentLabel(const std::string& text, int fontSize);
    SmartButton* addButton(const char* image, engine::Vec2 position, void (UIDialogNode::*handler)(engine::Ref*));
    void answer(const Callback& callback);

    Callback confirm_;
    Callback cancel_;
    engine::Sprite* frameImage_ = nullptr;
    engine::Label* contentLabel_ = nullptr;
    SmartButton* closeButton_ = nullptr;
    SmartButton* confirmButton_ = nullptr;
    SmartButton* cancelButton_ = nullptr;
    int tag_ = INITIAL_TAG;
    UIDialogConstant::DialogType type_ = UIDialogConstant::NONE;
};
