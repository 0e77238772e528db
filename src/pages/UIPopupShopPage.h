#pragma once

#include "model/GameConstant.h"
#include "ui/UIPopupPage.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Label;
class ScrollView;
class Sprite;
} // namespace engine
class GameManager;
class PieceManager;
class ShopManager;
class SmartButton;
class ToppingManager;
class UIDialogNode;
class UIPopupShopBuyPiecePage;

// The shop: lunch boxes, cloths, toppings and foods on four tabs. A box, cloth or topping is bought
// from its row after a confirmation dialog; a food through the buy-food page opened over the shop.
// The shop never takes the points: it reports the purchase and the owner records it with
// GameManager::buyItem, then calls buyItem here, which rebuilds the tab (keeping its scroll
// position), plays the purchase sound and sinks the price below the points.
//
// Buy buttons are enabled only when the item is affordable.
class UIPopupShopPage : public UIPopupPage {
public:
    using BoughtCallback = std::function<void(GameConstant::ItemType type, int index)>;

    // A box, cloth or topping not owned yet, as its tab's row offers it.
    struct Offer {
        GameConstant::ItemType type;
        int index;
        int price;
        SmartButton* button;
    };

    static constexpr int TAB_COUNT = 4;
    static constexpr int DIALOG_Z = 3005;
    static constexpr int BUY_FOOD_Z = 3025;
    static constexpr float PAGE_SECONDS = 0.3f;
    static constexpr const char* ASK_BUY_TEXT = "TEXT_ASK_BUY";
    static constexpr const char* FOODS_TEXT = "TEXT_BUY_FOODS_MSG";
    static constexpr const char* BUY_SOUND = "sounds/S071-0611.mp3";

    static UIPopupShopPage* create(Callback close, BoughtCallback bought);

    // After the owner has recorded the purchase.
    void buyItem(GameConstant::ItemType type, int index);
    // The points, and every enabled box, cloth and topping buy button re-checked against them.
    void refresh();

    void menuBtnCallback(engine::Ref* sender);
    // The row's buy button: asks before the item is reported bought.
    void buyBtnCallback(GameConstant::ItemType type, int index);
    void dialogConfirmBuyBtnCallback(engine::Ref* sender);
    void dialogCancelBtnCallback(engine::Ref* sender);
    void buyPieceBtnCallback(engine::Ref* sender);
    void shopPieceBuyBtnCallback(int index);
    void shopPieceCloseBtnCallback(engine::Ref* sender);

    GameConstant::ItemType getTab() const { return tab_; }
    SmartButton* getTabButton(GameConstant::ItemType tab) const { return tabButtons_[tab]; }
    engine::Node* getTabPage(GameConstant::ItemType tab) const { return tabPages_[tab]; }
    engine::ScrollView* getList(GameConstant::ItemType tab) const { return lists_[tab]; }
    // Null for an owned item (and for every food: foods are bought through their own page).
    const Offer* getOffer(GameConstant::ItemType tab, int index) const;
    SmartButton* getBuyButton(GameConstant::ItemType tab, int index) const;
    engine::Label* getPointLabel() const { return pointLabel_; }
    UIDialogNode* getDialog() const { return dialog_; }
    UIPopupShopBuyPiecePage* getBuyFoodPage() const { return buyFoodPage_; }

private:
    void setup(Callback close, BoughtCallback bought);
    void createTabPage(GameConstant::ItemType tab);
    void addItemRow(GameConstant::ItemType tab, engine::Node* panel, int index);
    void addFoodRow(engine::Node* panel, int level);
    void addFoodChoice(engine::Node* panel, engine::Vec2 place, int food, bool reached, engine::Node* mark,
                       int current);
    int priceOf(GameConstant::ItemType tab, int index) const;
    void placePointIcon();

    GameManager* gameManager_ = nullptr;
    PieceManager* pieceManager_ = nullptr;
    ShopManager* shopManager_ = nullptr;
    ToppingManager* toppingManager_ = nullptr;
    UIDialogNode* dialog_ = nullptr;
    UIPopupShopBuyPiecePage* buyFoodPage_ = nullptr;
    BoughtCallback bought_;
    std::array<engine::ScrollView*, TAB_COUNT> lists_{};
    std::array<engine::Node*, TAB_COUNT> tabPages_{};
    std::array<SmartButton*, TAB_COUNT> tabButtons_{};
    // Per tab, the rows still for sale (none on the foods' tab).
    std::array<std::vector<Offer>, TAB_COUNT> offers_;
    engine::Sprite* pointIcon_ = nullptr;
    engine::Label* pointLabel_ = nullptr;
    GameConstant::ItemType tab_ = GameConstant::LUNCH_BOX;
    bool ready_ = false;
    // The offer the dialog asks about. Its button is only compared, never followed: it may have gone
    // with a rebuilt tab.
    std::optional<Offer> pendingOffer_;
};
