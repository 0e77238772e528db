#include "pages/UIPopupMenuPoints.h"

#include "app/Game.h"
#include "model/GameManager.h"
#include "pages/PageParts.h"
#include "pages/PageStyle.h"
#include "services/AudioManager.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <string>

using PageStyle::kContentZ;
using PageStyle::kPointColor;
using PageStyle::kTitleZ;

namespace {

const engine::Vec2 kShopPosition{0, 130};
const engine::Vec2 kPointOffset{10, -50};

} // namespace

void UIPopupMenuPoints::setupMenu(Callback close, Callback shop) {
    setupPopupNode(UIPopupConstant::SMALL, std::move(close));
    setBgBtnOpacity(0);
    gameManager_ = &Game::gameManager();
    PageParts::addSprite(getBaseNode(), "ttl_menu.png", {-100, 200}, kTitleZ, "title");
    addMenuButton(SHOP_IMAGE, kShopPosition, std::move(shop), "shop");
    pointLabel_ = PageParts::addLabel(getBaseNode(), "", Game::FONT_HELVETICA, 26, kPointColor,
                                      kShopPosition + kPointOffset, kContentZ, "points");
    pointIcon_ = PageParts::addSprite(getBaseNode(), "icon_point.png", {}, kContentZ, "point_icon");
    pointIcon_->setAnchorPoint({1, 0.5f});
    showPoints(std::to_string(gameManager_->getCoin()) + "pt");
}

void UIPopupMenuPoints::refresh() {
    showPoints(std::to_string(gameManager_->getCoin()) + "pt");
}

// The text is set before the icon is placed because the label's width depends on it. With the
// label centred at x 10 and 60 wide, the icon's right edge lands at 10 - (5 + 30) = -25.
void UIPopupMenuPoints::showPoints(const std::string& text) {
    pointLabel_->setString(text);
    const engine::Vec2 at = pointLabel_->getPosition();
    pointIcon_->setPosition(at.x - (5 + pointLabel_->getContentSize().width / 2), at.y);
}

void UIPopupMenuPoints::addMenuButton(const char* image, const engine::Vec2& position, Callback callback,
                                      const char* name) {
    // The button's handler owns the callback, so no member is needed for it. An empty callback
    // leaves a button that only makes its sound.
    PageParts::addButton(
        getBaseNode(), image, position, kContentZ,
        [callback = std::move(callback)](engine::Ref*) {
            playButtonSound();
            if (callback) {
                callback(nullptr);
            }
        },
        name);
}

void UIPopupMenuPoints::addSoundButton(const engine::Vec2& position, Callback sound) {
    sound_ = std::move(sound);
    PageParts::addButton(
        getBaseNode(), SOUND_IMAGE, position, kContentZ, [this](engine::Ref*) { soundBtnCallback(); }, "sound");
    // Both icons share one spot and showSoundState() shows exactly one of them, so both must exist
    // before it is called.
    const engine::Vec2 iconAt = position - engine::Vec2{0, 40};
    soundOffIcon_ = PageParts::addSprite(getBaseNode(), "sound_off.png", iconAt, kContentZ, "sound_off");
    soundOnIcon_ = PageParts::addSprite(getBaseNode(), "sound_on.png", iconAt, kContentZ, "sound_on");
    showSoundState();
}

void UIPopupMenuPoints::soundBtnCallback() {
    // No sound of its own: the scene's handler plays the button sound when it switches sound on.
    if (sound_) {
        const Callback sound = sound_;
        sound(nullptr);
    }
    // Read after the handler has run, since the handler is what flips the switch; this class keeps
    // no copy of the state.
    showSoundState();
}

void UIPopupMenuPoints::showSoundState() {
    const bool on = AudioManager::getInstance().getAudio();
    soundOffIcon_->setVisible(!on);
    soundOnIcon_->setVisible(on);
}
