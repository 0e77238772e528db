#pragma once

#include <string>
#include <vector>

// Which items of one catalogue the player owns. An item is owned from the start when it is free;
// a purchase is saved at once, encrypted, under the key prefix followed by the item's index, and
// load() reads the saved flags over the defaults.
class PurchaseFlags {
public:
    PurchaseFlags(std::string keyPrefix, int count);

    void setFree(int index, bool free);
    void load();

    // False for an index outside the catalogue.
    bool has(int index) const;
    // Owns and saves the item; false (nothing saved) for an index outside the catalogue.
    bool buy(int index);
    // Indices, ascending, whose owned flag equals `owned`.
    std::vector<int> indicesWhere(bool owned) const;

private:
    bool isValid(int index) const { return index >= 0 && index < static_cast<int>(owned_.size()); }
    std::string key(int index) const { return keyPrefix_ + std::to_string(index); }

    std::string keyPrefix_;
    std::vector<bool> owned_;
};
