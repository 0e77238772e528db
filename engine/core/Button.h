#pragma once

#include "engine/core/SpriteFrame.h"
#include "engine/core/Widget.h"

#include <string>

namespace engine {

// A push button with a normal, a pressed and a disabled image (an empty name means none). Its
// content size is the normal image's size. Clicks fire on release inside unless the press was
// cancelled. Disabled without a disabled image, it shows its normal image dimmed. Without a pressed
// image the normal image zooms by 1 + zoom scale while pressed, unless zoom on press is off. Touch is
// enabled from the start.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::Local);

    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    void setZoomScale(float zoomScale) { zoomScale_ = zoomScale; }
    float getZoomScale() const { return zoomScale_; }
    void setZoomOnPress(bool zoom) { zoomOnPress_ = zoom; }
    bool isZoomOnPress() const { return zoomOnPress_; }

    // The image drawn now.
    SpriteFrame* getCurrentImage() const { return current_; }

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() override { return Button::create(); }
    void copySpecialProperties(Widget* model) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    RefPtr<SpriteFrame> load(const std::string& name, TextureResType type) const;
    // Re-shows the image of the current state after an image was replaced, without running hooks.
    void showCurrentState();

    RefPtr<SpriteFrame> normal_;
    RefPtr<SpriteFrame> pressed_;
    RefPtr<SpriteFrame> disabled_;
    SpriteFrame* current_ = nullptr;
    float imageScale_ = 1.0f;
    float zoomScale_ = 0.1f;
    bool zoomOnPress_ = true;
};

} // namespace engine
