#include "model/ShopManager.h"

#include "engine/core/Log.h"
#include "storage/DataManager.h"

#include <string>

using namespace GameConstant;

namespace {

std::string boxKey(int index) {
    return "KEY_GAME_BOUGHT_BOX_" + std::to_string(index);
}

std::string matKey(int index) {
    return "KEY_GAME_BOUGHT_MAT_" + std::to_string(index);
}

template <size_t N> std::vector<int> indicesWhere(const std::array<bool, N>& flags, bool value) {
    std::vector<int> indices;
    for (size_t index = 0; index < N; ++index) {
        if (flags[index] == value) {
            indices.push_back(static_cast<int>(index));
        }
    }
    return indices;
}

} // namespace

ShopManager::ShopManager(PieceManager& pieces, ToppingManager& toppings) : pieces_(pieces), toppings_(toppings) {
    for (int index = 0; index < LUNCH_BOX_COUNT; ++index) {
        boxBought_[index] = GAME_LUNCH_BOX_PRICE_ARRAY[index] == 0;
    }
    for (int index = 0; index < LUNCH_MAT_COUNT; ++index) {
        matBought_[index] = GAME_LUNCH_MAT_PRICE_ARRAY[index] == 0;
    }
    loadData();
}

int ShopManager::buyItem(ItemType type, int index) {
    switch (type) {
    case LUNCH_BOX:
        if (index >= 0 && index < LUNCH_BOX_COUNT) {
            boxBought_[index] = true;
            DataManager::getInstance().saveData(boxKey(index), true, true);
            return GAME_LUNCH_BOX_PRICE_ARRAY[index];
        }
        break;
    case LUNCH_MAT:
        if (index >= 0 && index < LUNCH_MAT_COUNT) {
            matBought_[index] = true;
            DataManager::getInstance().saveData(matKey(index), true, true);
            return GAME_LUNCH_MAT_PRICE_ARRAY[index];
        }
        break;
    case PIECE:
        return pieces_.buy(index);
    case TOPPING:
        return toppings_.buy(index);
    }
    engine::Log::warn("ShopManager", "nothing to buy for item type %d, index %d", static_cast<int>(type), index);
    return 0;
}

bool ShopManager::hasBoughtLunchBox(int index) const {
    return index >= 0 && index < LUNCH_BOX_COUNT && boxBought_[index];
}

bool ShopManager::hasBoughtLunchMat(int index) const {
    return index >= 0 && index < LUNCH_MAT_COUNT && matBought_[index];
}

std::vector<int> ShopManager::getLunchBoxIndexList(bool bought) const {
    return indicesWhere(boxBought_, bought);
}

std::vector<int> ShopManager::getLunchMatIndexList(bool bought) const {
    return indicesWhere(matBought_, bought);
}

void ShopManager::loadData() {
    DataManager& store = DataManager::getInstance();
    for (int index = 0; index < LUNCH_BOX_COUNT; ++index) {
        boxBought_[index] = store.loadData(boxKey(index), boxBought_[index], true);
    }
    for (int index = 0; index < LUNCH_MAT_COUNT; ++index) {
        matBought_[index] = store.loadData(matKey(index), matBought_[index], true);
    }
}
