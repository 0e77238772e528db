#pragma once

#include "model/GameConstant.h"
#include "model/PurchaseFlags.h"
#include "model/ToppingData.h"

#include <array>
#include <memory>
#include <vector>

class GameDataFile;

// The topping catalogue and which toppings the player owns. Every record pointer it hands out is
// non-null, as with the food catalogue.
class ToppingManager {
public:
    // Reads the game-data file itself.
    ToppingManager();
    // From a game-data file already read, so that one load serves every catalogue.
    explicit ToppingManager(const GameDataFile& data);

    const ToppingData* getToppingData(int index) const;
    bool hasBoughtTopping(int index) const;
    // Records the purchase and returns the price; 0 and nothing saved for an index outside 0-6.
    int buy(int index);
    // Topping indices, ascending, whose owned flag equals `bought`.
    std::vector<int> getIndexList(bool bought) const;

    void loadDataFromJson(const GameDataFile& data);
    void loadData();

private:
    static bool isValidIndex(int index) { return index >= 0 && index < GameConstant::TOPPING_COUNT; }

    std::array<std::unique_ptr<ToppingData>, GameConstant::TOPPING_COUNT> toppings_;
    PurchaseFlags bought_{"KEY_GAME_HAS_BOUGHT_TOPPING_", GameConstant::TOPPING_COUNT};
};
