#pragma once

#include "ui/UIPopupPage.h"

class SmartButton;

#include <functional>
#include <vector>

namespace engine {
class Label;
class ScrollView;
} // namespace engine
class BlockToppingManager;
class GameManager;
class ToppingManager;
class UIDialogNode;
class UIPopupToppingResetPage;

// The owned toppings of the decoration stage, one row each. Tapping a row hands its topping to the
// owner, which places it on the box; a topping placed twice shows a dark button and a red notice.
// Complete asks first and then ends the decoration; cancel opens the reset page. The page changes no
// topping itself: the owner does, and tells it to refresh() or reset().
class UIPopupToppingPage : public UIPopupPage {
public:
    using ToppingCallback = std::function<void(int topping)>;

    static constexpr float ROW_WIDTH = 430;
    static constexpr float ROW_HEIGHT = 110;
    static constexpr int DIALOG_Z = 3005;
    static constexpr int RESET_PAGE_Z = 3015;

    // The first callback is accepted and not used: the page has no close button.
    static UIPopupToppingPage* create(Callback close, ToppingCallback topping, Callback reset, Callback end);
    bool setup(Callback close, ToppingCallback topping, Callback reset, Callback end);

    // Each button enabled, and its notice hidden, exactly when its topping can still be added.
    void refresh();
    void reset();

    void toppingBtnCallback(engine::Ref* sender);
    void confirmBtnCallback(engine::Ref* sender);
    void dialogConfirmBtnCallback(engine::Ref* sender);
    void dialogCancelBtnCallback(engine::Ref* sender);
    void resetBtnCallback(engine::Ref* sender);
    void resetConfirmBtnCallback(engine::Ref* sender);
    void resetBackBtnCallback(engine::Ref* sender);

    const std::vector<SmartButton*>& getToppingButtons() const { return buttons_; }
    const std::vector<engine::Label*>& getNotices() const { return notices_; }
    engine::ScrollView* getList() const { return list_; }
    SmartButton* getCancelButton() const { return cancelButton_; }
    SmartButton* getCompleteButton() const { return completeButton_; }
    UIDialogNode* getDialog() const { return dialog_; }
    UIPopupToppingResetPage* getResetPage() const { return resetPage_; }

private:
    void createContentPage();
    engine::Node* createRow(int topping);

    GameManager* gameManager_ = nullptr;
    BlockToppingManager* placement_ = nullptr;
    ToppingManager* toppings_ = nullptr;
    UIDialogNode* dialog_ = nullptr;
    UIPopupToppingResetPage* resetPage_ = nullptr;
    Callback end_;
    Callback reset_;
    ToppingCallback topping_;
    engine::ScrollView* list_ = nullptr;
    std::vector<SmartButton*> buttons_;
    std::vector<engine::Label*> notices_;
    SmartButton* cancelButton_ = nullptr;
    SmartButton* completeButton_ = nullptr;
    bool ready_ = false;
};
