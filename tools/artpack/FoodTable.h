#pragma once

#include <string>
#include <vector>

namespace artpack {

// What the pictures of one food depend on: how many animation frames it has and its level.
struct FoodInfo {
    int imageCount = 4;
    int level = 1;
};

// The 33 foods as the game data describes them ("PIECE_DATA": [index, level, image count, kinds, price]).
// Until that file exists every food has 4 as its image count and level (index mod 11) + 1, so that
// food n - 1 is the free food of level n.
class FoodTable {
public:
    static constexpr int kFoodCount = 33;
    static constexpr int kDefaultImageCount = 4;
    // Keeps the frame number at two digits.
    static constexpr int kMaxImageCount = 99;

    FoodTable();

    // The table from the game-data file at `path`; the defaults when the file is missing, and the
    // defaults with a logged reason when it cannot be used.
    static FoodTable fromGameDataFile(const std::string& path);
    // The table from game-data text; false with the reason when the text does not hold 33 valid foods.
    static bool fromGameDataText(const std::string& text, FoodTable& table, std::string& error);

    const FoodInfo& food(int index) const { return foods_.at(index); }
    // The foods' levels come from the game data, not from the defaults.
    bool fromGameData() const { return fromGameData_; }

private:
    std::vector<FoodInfo> foods_;
    bool fromGameData_ = false;
};

} // namespace artpack
