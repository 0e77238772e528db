#pragma once

#include "engine/core/Label.h"
#include "engine/core/Widget.h"

#include <string>
#include <vector>

// A text widget with a small markup for naming spans: {tag="name"}span{/tag}. The markers are removed
// from what is shown and the letters of a named span can be coloured by name afterwards. Malformed
// markup shows "ERROR"; text that is not UTF-8 leaves the previous text. Registered in the object
// factory as "SmartText" by registerClass().
//
// Every code point of the shown text, spaces and line breaks included, has a letter, so span indices
// and the letters agree and resetTextColor reaches the whole text.
class SmartText : public engine::Widget {
public:
    static constexpr const char* CLASS_NAME = "SmartText";

    // One named span: code-point indices into the shown text, end exclusive.
    struct Tag {
        std::string name;
        int start = 0;
        int end = 0;
        bool operator==(const Tag& other) const {
            return name == other.name && start == other.start && end == other.end;
        }
    };
    enum class FontType { System = 0, TrueType = 1 };

    static SmartText* create();
    static SmartText* create(const std::string& text, const std::string& fontName, float fontSize);
    static void registerClass();

    using engine::Widget::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    // --- Text and markup
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    int getStringLength() const { return label_->getStringLength(); }
    const std::vector<Tag>& getTags() const { return tags_; }
    // Colours the letters of every span of that name.
    void setTextColor(const std::string& tagName, const engine::Color3B& color);
    // Gives every letter the text colour again.
    void resetTextColor();
    engine::LabelLetter* getLetter(int index) { return label_->getLetter(index); }

    // --- Appearance
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A file that exists is a TrueType font; any other name is an installed family.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    FontType getType() const { return type_; }
    void setTextAreaSize(const engine::Size& size);
    engine::Size getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(engine::TextHAlignment alignment);
    engine::TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(engine::TextVAlignment alignment);
    engine::TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    void setTextColor(const engine::Color4B& color) { label_->setTextColor(color); }
    const engine::Color4B& getTextColor() const { return label_->getTextColor(); }

    void enableShadow(const engine::Color4B& color, const engine::Vec2& offset, float blurRadius);
    void enableOutline(const engine::Color4B& color, float size);
    // Only with a TrueType font.
    void enableGlow(const engine::Color4B& color);
    void disableEffect();
    void disableEffect(engine::LabelEffect effect);
    bool isShadowEnabled() const { return label_->isShadowEnabled(); }
    engine::Vec2 getShadowOffset() const { return label_->getShadowOffset(); }
    float getShadowBlurRadius() const { return label_->getShadowBlurRadius(); }
    engine::Color4B getShadowColor() const { return label_->getShadowColor(); }
    float getOutlineSize() const { return label_->getOutlineSize(); }
    engine::LabelEffect getLabelEffectType() const { return label_->getLabelEffectType(); }
    engine::Color4B getEffectColor() const { return label_->getEffectColor(); }

    void setTouchScaleChangeEnabled(bool enabled) { touchScaleChangeEnabled_ = enabled; }
    bool isTouchScaleChangeEnabled() const { return touchScaleChangeEnabled_; }

    engine::Node* getVirtualRenderer() override { return label_; }
    engine::Size getVirtualRendererSize() const override { return label_->getContentSize(); }
    engine::Size getAutoRenderSize() const override;
    std::string getDescription() const override { return "Label"; }
    std::string describe() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override {}
    engine::Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(engine::Widget* model) override;

private:
    // The content size follows the label (or keeps its own size when set by hand); the label is fitted
    // again before the next draw.
    void updateContentSize();
    void fitLabel();

    bool touchScaleChangeEnabled_ = false;
    float normalScaleX_ = 1.0f;
    float normalScaleY_ = 1.0f;
    std::string fontName_ = "Thonburi";
    float fontSize_ = 10;
    float pressedScaleOffset_ = 0.5f;
    engine::Label* label_ = nullptr;
    bool labelDirty_ = true;
    FontType type_ = FontType::System;
    std::vector<Tag> tags_;
};
