#pragma once

#include "ui/UIPopupPage.h"

class SmartButton;

// Asks whether every placed topping should come off: a confirm button that does it and a back button.
// Opened over the topping page, which carries the reset out through its owner.
class UIPopupToppingResetPage : public UIPopupPage {
public:
    static UIPopupToppingResetPage* create(Callback back, Callback confirm);
    bool setup(Callback back, Callback confirm);

    SmartButton* getConfirmButton() const { return confirmButton_; }
    SmartButton* getBackButton() const { return backButton_; }

    void confirmBtnCallback(engine::Ref* sender);
    void backBtnCallback(engine::Ref* sender);

private:
    Callback back_;
    Callback confirm_;
    SmartButton* confirmButton_ = nullptr;
    SmartButton* backButton_ = nullptr;
    bool ready_ = false;
};
