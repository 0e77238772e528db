#pragma once

#include "ui/UIPopupPage.h"

#include <functional>

namespace engine {
class Sprite;
}
class GameManager;
class PieceManager;
class SmartButton;

// One food offered for sale, or shown once bought. Buying form (given a buy callback): the food
// dark, the price line "icon points pt -> left pt" and a buy button, or a red notice and a dark
// button when the points are short. Bought form: the food lit and a back button; the opener plays
// the celebration. The page changes nothing itself: buy reports the food at once and the opener
// records the purchase and replaces this page by a bought form.
class UIPopupShopBuyPiecePage : public UIPopupPage {
public:
    using BuyCallback = std::function<void(int index)>;

    static constexpr const char* CANNOT_BUY_TEXT = "TEXT_SHOP_CANNOT_BUY_NO_POINT";

    // The buying form.
    static UIPopupShopBuyPiecePage* create(int index, Callback close, BuyCallback buy);
    // The bought form.
    static UIPopupShopBuyPiecePage* create(int index, Callback close);

    // Stars at the food's centre; the food pops from nothing to 110 % and settles at 100 % in 0.15 s.
    void playBuyEffect();
    void buyBtnCallback(engine::Ref* sender);

    bool isBuyingForm() const { return static_cast<bool>(buy_); }
    int getIndex() const { return index_; }
    bool isReady() const { return ready_; }
    SmartButton* getButton() const { return button_; }
    engine::Sprite* getFoodSprite() const { return foodSprite_; }

private:
    void setup(int index, Callback close, BuyCallback buy);
    void addPriceLine(int points, int price);

    GameManager* gameManager_ = nullptr;
    PieceManager* pieceManager_ = nullptr;
    BuyCallback buy_;
    SmartButton* button_ = nullptr;
    engine::Sprite* foodSprite_ = nullptr;
    int index_ = 0;
    bool ready_ = false;
};
