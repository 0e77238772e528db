#pragma once

#include "model/GameConstant.h"
#include "model/PieceManager.h"
#include "model/PurchaseFlags.h"
#include "model/ToppingManager.h"

#include <array>
#include <vector>

// Which lunch boxes and cloths the player owns, and the one entry point for buying any shop item.
// Foods and toppings are recorded by their catalogues, which must outlive the shop.
class ShopManager {
public:
    ShopManager(PieceManager& pieces, ToppingManager& toppings);

    // Records the purchase and returns its price. It checks neither the balance nor whether the item
    // is owned; an unknown type or an index out of range buys nothing and costs 0.
    int buyItem(GameConstant::ItemType type, int index);

    bool hasBoughtLunchBox(int index) const;
    bool hasBoughtLunchMat(int index) const;
    // Indices, ascending, whose owned flag equals `bought`.
    std::vector<int> getLunchBoxIndexList(bool bought) const;
    std::vector<int> getLunchMatIndexList(bool bought) const;
    std::vector<int> getToppingIndexList(bool bought) const { return toppings_.getIndexList(bought); }

    void loadData();

private:
    PieceManager& pieces_;
    ToppingManager& toppings_;
    PurchaseFlags boxBought_{"KEY_GAME_BOUGHT_BOX_", GameConstant::LUNCH_BOX_COUNT};
    PurchaseFlags matBought_{"KEY_GAME_BOUGHT_MAT_", GameConstant::LUNCH_MAT_COUNT};
};
