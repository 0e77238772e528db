#pragma once

#include "model/GameConstant.h"

#include <string>
#include <utility>
#include <vector>

// One food of the catalogue. Kinds are kept exactly as the data file gives them, in range or not.
class PieceData {
public:
    PieceData(int index, std::string name, std::string description, int level, int imageCount,
              std::vector<GameConstant::PieceType> pieceTypes, int price)
        : index_(index), imageCount_(imageCount), level_(level), price_(price), description_(std::move(description)),
          name_(std::move(name)), pieceTypes_(std::move(pieceTypes)) {}

    int getIndex() const { return index_; }
    // The highest animation frame: the food animates through frames 0 ... imageCount.
    int getImageCount() const { return imageCount_; }
    int getLevel() const { return level_; }
    int getPrice() const { return price_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getName() const { return name_; }
    std::vector<GameConstant::PieceType> getPieceTypeList() const { return pieceTypes_; }

private:
    int index_;
    int imageCount_;
    int level_;
    int price_;
    std::string description_;
    std::string name_;
    std::vector<GameConstant::PieceType> pieceTypes_;
};
