/*
 * Shows one topping on the board as a node with a picture child, and works out which cells its
 * footprint covers and where it may be anchored. Size, index and place order are read from the
 * topping data on each call; the node keeps only the anchor cell. Changing the anchor does not
 * move the node, so the caller must set its position too.
 */
#include "board/ToppingImage.h"

#include "board/FrameNames.h"
#include "model/GameConstant.h"
#include "model/GameRandom.h"
#include "model/ToppingData.h"

#include "engine/core/Sprite.h"

namespace {

// The one topping drawn in two variants, one picked at random per copy.
constexpr int kTwoVariantTopping = 5;

std::string pictureFrame(int index) {
    if (index == kTwoVariantTopping) {
        return FrameNames::format("topping_%02d_%02d.png", index, static_cast<int>(GameRandom::next() % 2));
    }
    return FrameNames::format("topping_%02d.png", index);
}

} // namespace

ToppingImage* ToppingImage::create(const ToppingData* data, int row, int column) {
    return engine::createAutoreleased<ToppingImage>(data, row, column);
}

bool ToppingImage::init(const ToppingData* data, int row, int column) {
    if (data == nullptr || !engine::Node::init()) {
        return false;
    }
    data_ = data;
    setPosIndexUnchecked(row, column);
    picture_ = engine::Sprite::createWithSpriteFrameName(pictureFrame(data_->getIndex()));
    const engine::Vec2 offset = data_->getPosition();
    // Half the height is added because a sprite is placed by its centre: a picture 100 high with
    // no offset sits at y = 50 - 60 = -10.
    picture_->setPosition(offset.x, offset.y + picture_->getContentSize().height / 2 - PICTURE_DROP);
    addChild(picture_, PICTURE_Z_ORDER);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

int ToppingImage::getToppingIndex() const {
    return data_->getIndex();
}

int ToppingImage::getPlaceOrder() const {
    return data_->getPlaceOrder();
}

engine::Size ToppingImage::getSize() const {
    return data_->getSize();
}

bool ToppingImage::isInPos(int row, int column) const {
    const engine::Size size = getSize();
    const float r = static_cast<float>(row);
    const float c = static_cast<float>(column);
    // The footprint grows upwards, so the row range is open below: height 2 at row 1 takes rows 0
    // and 1.
    return posIndex_.x - size.height < r && r <= posIndex_.x && posIndex_.y <= c && c < posIndex_.y + size.width;
}

bool ToppingImage::isValidPos(int row, int column) const {
    const engine::Size size = getSize();
    if (row < 0 || column < 0) {
        return false;
    }
    // Height 2 fits at row 1 (1 - 2 = -1) but not at row 0 (-2).
    if (static_cast<float>(row) - size.height < -1) {
        return false;
    }
    return static_cast<float>(column) + size.width <= static_cast<float>(GameConstant::BOARD_SIZE);
}

bool ToppingImage::setPosIndex(int row, int column) {
    if (!isValidPos(row, column)) {
        return false;
    }
    setPosIndexUnchecked(row, column);
    return true;
}

void ToppingImage::setPosIndexUnchecked(int row, int column) {
    posIndex_ = {static_cast<float>(row), static_cast<float>(column)};
}
