/*
 * Builds the table of toppings from the game data and localized texts, and answers questions about
 * records and ownership. Construction fills the records and free flags first, then loads the
 * purchase flags. Details live in toppings_ and ownership in bought_, and both use the same index,
 * so a lookup needs no search.
 */
#include "model/ToppingManager.h"

#include "model/GameDataFile.h"

#include "engine/core/Log.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"

#include <string>

using namespace GameConstant;

namespace {

constexpr const char* kTag = "ToppingManager";

// Stands in for a record when the index is out of range. It is built on first use and shared by
// all such lookups, so the pointer stays valid and reads as price 0 with empty texts.
const ToppingData& emptyTopping() {
    static const ToppingData topping(0, 0, 0, "", "", engine::Vec2(), engine::Size());
    return topping;
}

} // namespace

ToppingManager::ToppingManager() : ToppingManager(GameDataFile::load()) {}

ToppingManager::ToppingManager(const GameDataFile& data) {
    loadDataFromJson(data);
    loadData();
}

const ToppingData* ToppingManager::getToppingData(int index) const {
    if (!isValidIndex(index)) {
        engine::Log::warn(kTag, "no topping %d", index);
        return &emptyTopping();
    }
    return toppings_[index].get();
}

bool ToppingManager::hasBoughtTopping(int index) const {
    return bought_.has(index);
}

int ToppingManager::buy(int index) {
    if (!isValidIndex(index)) {
        engine::Log::warn(kTag, "cannot buy topping %d", index);
        return 0;
    }
    // The result of the flag update is not used: a valid index returns its price even if the
    // topping was already owned.
    bought_.buy(index);
    return toppings_[index]->getPrice();
}

std::vector<int> ToppingManager::getIndexList(bool bought) const {
    return bought_.indicesWhere(bought);
}

void ToppingManager::loadDataFromJson(const GameDataFile& data) {
    const std::vector<GameDataFile::Entry> entries = data.toppings();
    const LocaleManager& texts = LocaleManager::getInstance();
    for (int j = 0; j < TOPPING_COUNT; ++j) {
        const GameDataFile::Entry& e = entries[j];
        const int price = e.integer(GameDataFile::TOPPING_PRICE);
        const engine::Vec2 offset(static_cast<float>(e.integer(GameDataFile::TOPPING_X)),
                                  static_cast<float>(e.integer(GameDataFile::TOPPING_Y)));
        const engine::Size footprint(static_cast<float>(e.integer(GameDataFile::TOPPING_WIDTH)),
                                     static_cast<float>(e.integer(GameDataFile::TOPPING_HEIGHT)));
        // The slot, both texts and the free flag follow j, the entry's position, while getIndex()
        // returns the number read from the data.
        toppings_[j] = std::make_unique<ToppingData>(
            e.integer(GameDataFile::TOPPING_INDEX), e.integer(GameDataFile::TOPPING_PLACE_ORDER), price,
            texts.getString("TOPPING_INFORM", std::vector<int>{j, 0}),
            texts.getString("TOPPING_INFORM", std::vector<int>{j, 1}), offset, footprint);
        bought_.setFree(j, price == 0);
    }
}

void ToppingManager::loadData() {
    bought_.load();
}
