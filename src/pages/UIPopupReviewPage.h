#pragma once

#include "ui/UIPopupPage.h"

// The game screen's rating prompt in three steps: "do you enjoy the game?"; a yes asks for a rating in
// the store, a no offers a mail to support. The page only switches steps and calls back: opening the
// store page and composing the mail are the owner's. The steps never go back.
//
// The game scene opens it after the third finished game, at the screen centre at z 3015, with
// showFromTop(0.3).
class UIPopupReviewPage : public UIPopupPage {
public:
    static constexpr int YES_TAG = 0;
    static constexpr int NO_TAG = 1;

    static UIPopupReviewPage* create(Callback close, Callback review, Callback email);

    void setup(Callback close, Callback review, Callback email);
    void askBtnCallback(engine::Ref* sender);
    void reviewBtnCallback(engine::Ref* sender);
    void emailBtnCallback(engine::Ref* sender);

    engine::Node* getAskStep() const { return askStep_; }
    engine::Node* getReviewStep() const { return reviewStep_; }
    engine::Node* getMailStep() const { return mailStep_; }
    bool isReady() const { return ready_; }

private:
    engine::Node* addStep(const char* name, const char* text, bool visible);

    Callback email_;
    Callback review_;
    engine::Node* askStep_ = nullptr;
    engine::Node* mailStep_ = nullptr;
    engine::Node* reviewStep_ = nullptr;
    bool ready_ = false;
};
