/*
 * Tracks which lunch boxes and mats are owned and routes each purchase by item type. Boxes and
 * mats use the shop's own purchase flags, while pieces and toppings are passed to their managers,
 * which also supply the price. Construction marks zero-priced items as free and then loads the
 * flags.
 */
#include "model/ShopManager.h"

#include "engine/core/Log.h"

using namespace GameConstant;

ShopManager::ShopManager(PieceManager& pieces, ToppingManager& toppings) : pieces_(pieces), toppings_(toppings) {
    for (int index = 0; index < LUNCH_BOX_COUNT; ++index) {
        boxBought_.setFree(index, GAME_LUNCH_BOX_PRICE_ARRAY[index] == 0);
    }
    for (int index = 0; index < LUNCH_MAT_COUNT; ++index) {
        matBought_.setFree(index, GAME_LUNCH_MAT_PRICE_ARRAY[index] == 0);
    }
    loadData();
}

int ShopManager::buyItem(ItemType type, int index) {
    switch (type) {
    case LUNCH_BOX:
        if (boxBought_.buy(index)) {
            return GAME_LUNCH_BOX_PRICE_ARRAY[index];
        }
        break;
    case LUNCH_MAT:
        if (matBought_.buy(index)) {
            return GAME_LUNCH_MAT_PRICE_ARRAY[index];
        }
        break;
    // Pieces and toppings return directly, so the warning below is reached only by a refused box
    // or mat or by an unknown type.
    case PIECE:
        return pieces_.buy(index);
    case TOPPING:
        return toppings_.buy(index);
    }
    engine::Log::warn("ShopManager", "nothing to buy for item type %d, index %d", static_cast<int>(type), index);
    return 0;
}

bool ShopManager::hasBoughtLunchBox(int index) const {
    return boxBought_.has(index);
}

bool ShopManager::hasBoughtLunchMat(int index) const {
    return matBought_.has(index);
}

std::vector<int> ShopManager::getLunchBoxIndexList(bool bought) const {
    return boxBought_.indicesWhere(bought);
}

std::vector<int> ShopManager::getLunchMatIndexList(bool bought) const {
    return matBought_.indicesWhere(bought);
}

void ShopManager::loadData() {
    boxBought_.load();
    matBought_.load();
}
