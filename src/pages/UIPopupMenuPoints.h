#pragma once

#include "ui/UIPopupPage.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
class GameManager;

// What the title's and the game's menus share: the small frame with its close button and title, the
// shop button with the player's points under it, and the sound button's two icons, which follow the
// sound switch after the scene's sound handler has flipped it.
class UIPopupMenuPoints : public UIPopupPage {
public:
    static constexpr const char* SHOP_IMAGE = "btn_shop_off.png";
    static constexpr const char* SOUND_IMAGE = "btn_sound_off.png";

    // Rewrites the points after a purchase ("%dpt", as when it opened) and places the icon beside them again.
    void refresh();

    engine::Label* getPointLabel() const { return pointLabel_; }
    engine::Sprite* getSoundOnIcon() const { return soundOnIcon_; }
    engine::Sprite* getSoundOffIcon() const { return soundOffIcon_; }

protected:
    // Frame, title, the shop button calling `shop` and the points below it.
    void setupMenu(Callback close, Callback shop);
    // The sound button at the position calling `sound`, with the icons 40 points below it.
    void addSoundButton(const engine::Vec2& position, Callback sound);
    // A button that plays the button sound and calls the callback with a null sender.
    void addMenuButton(const char* image, const engine::Vec2& position, Callback callback, const char* name);

    GameManager* gameManager_ = nullptr;

private:
    void showPoints(const std::string& text);
    void soundBtnCallback();
    void showSoundState();

    Callback sound_;
    engine::Sprite* pointIcon_ = nullptr;
    engine::Sprite* soundOffIcon_ = nullptr;
    engine::Sprite* soundOnIcon_ = nullptr;
    engine::Label* pointLabel_ = nullptr;
};
