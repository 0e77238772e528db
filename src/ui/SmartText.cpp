/*
 * Shows text whose named spans can be coloured letter by letter, using one engine label held as a
 * protected child. setString sends its input through SmartTextMarkup, keeps the spans in tags_ and
 * gives the label the text without its markers; setTextColor later turns a span name back into
 * letter indices. Font, area and outline changes end in updateContentSize, which marks the label
 * dirty through onSizeChanged, and adaptRenderers then refits it once however many changes came
 * before. The label must exist before the text and font setters run.
 */
#include "ui/SmartText.h"

#include "ui/SmartTextMarkup.h"

#include "engine/core/FileUtils.h"
#include "engine/core/ObjectFactory.h"

SmartText* SmartText::create() {
    return engine::createAutoreleased<SmartText>();
}

SmartText* SmartText::create(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::createAutoreleased<SmartText>(text, fontName, fontSize);
}

void SmartText::registerClass() {
    engine::ObjectFactory::getInstance().registerType(CLASS_NAME, [] { return create(); });
}

bool SmartText::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) {
        return false;
    }
    // The name goes first because it decides type_, and setFontSize uses type_ to choose between
    // the TrueType configuration and the system font size. These setters use label_ unchecked, so
    // they must follow the base initialisation.
    setFontName(fontName);
    setFontSize(fontSize);
    setString(text);
    return true;
}

void SmartText::initRenderer() {
    label_ = engine::Label::createWithTTF("", "", fontSize_);
    addProtectedChild(label_, -1, -1);
}

void SmartText::setString(const std::string& text) {
    // The comparison is with the shown text, so input whose markers get removed is parsed again
    // even when the same string is set twice.
    if (text == label_->getString()) {
        return;
    }
    resetTextColor();
    const std::optional<SmartTextMarkup::Parsed> parsed = SmartTextMarkup::parse(text);
    if (!parsed) {
        return;
    }
    // Spans and shown text are replaced together, since the indices in tags_ only fit the text
    // they were parsed from.
    tags_ = parsed->tags;
    label_->setString(parsed->shown);
    // The first reset cleared the colours of the old letters; this one covers the letters of the
    // new text.
    resetTextColor();
    updateContentSize();
}

void SmartText::setTextColor(const std::string& tagName, const engine::Color3B& color) {
    for (const Tag& tag : tags_) {
        if (tag.name != tagName) {
            continue;
        }
        // For a{tag="n"}bc{/tag} the shown text is abc and the span is start 1, end 3, so letters
        // 1 and 2 are coloured. Several spans may share a name, so the search goes on after a
        // match.
        for (int i = tag.start; i < tag.end; ++i) {
            if (engine::LabelLetter* letter = label_->getLetter(i)) {
                letter->setColor(color);
            }
        }
    }
}

void SmartText::resetTextColor() {
    const engine::Color3B color = label_->getTextColor().rgb();
    // The loop has no length check: it stops at the first index for which the label has no letter.
    for (int i = 0; engine::LabelLetter* letter = label_->getLetter(i); ++i) {
        letter->followTextColor(color);
    }
}

void SmartText::setFontSize(float size) {
    if (type_ == FontType::TrueType) {
        engine::TTFConfig config = label_->getTTFConfig();
        config.fontSize = size;
        label_->setTTFConfig(config);
    } else {
        label_->setSystemFontSize(size);
    }
    fontSize_ = size;
    updateContentSize();
}

void SmartText::setFontName(const std::string& name) {
    if (engine::FileUtils::getInstance().isFileExist(name)) {
        engine::TTFConfig config = label_->getTTFConfig();
        config.fontFilePath = name;
        // The configuration carries its own size, so the current one is written along with the
        // path; otherwise a change from a system font could bring in a stale size.
        config.fontSize = fontSize_;
        label_->setTTFConfig(config);
        type_ = FontType::TrueType;
    } else {
        // The TrueType configuration is cleared before the family name is set, and only when one
        // was in use.
        if (type_ == FontType::TrueType) {
            label_->setTTFConfig({"", fontSize_});
        }
        label_->setSystemFontName(name);
        type_ = FontType::System;
    }
    fontName_ = name;
    updateContentSize();
}

void SmartText::setTextAreaSize(const engine::Size& size) {
    label_->setDimensions(size.width, size.height);
    // A widget that keeps its own size takes the text area as that size; one that follows its
    // label gets its size from the label in updateContentSize.
    if (!isIgnoreContentAdaptWithSize()) {
        Widget::setContentSize(size);
    }
    updateContentSize();
}

void SmartText::setTextHorizontalAlignment(engine::TextHAlignment alignment) {
    label_->setAlignment(alignment, label_->getVerticalAlignment());
}

void SmartText::setTextVerticalAlignment(engine::TextVAlignment alignment) {
    label_->setAlignment(label_->getHorizontalAlignment(), alignment);
}

void SmartText::enableShadow(const engine::Color4B& color, const engine::Vec2& offset, float blurRadius) {
    label_->enableShadow(color, offset, blurRadius);
}

void SmartText::enableOutline(const engine::Color4B& color, float size) {
    label_->enableOutline(color, size);
    updateContentSize();
}

void SmartText::enableGlow(const engine::Color4B& color) {
    label_->enableGlow(color);
}

void SmartText::disableEffect() {
    label_->disableEffect();
    updateContentSize();
}

void SmartText::disableEffect(engine::LabelEffect effect) {
    label_->disableEffect(effect);
    // Only removing an outline is treated as a change of size here, which matches enableOutline
    // updating the size while shadow and glow do not.
    if (effect == engine::LabelEffect::Outline) {
        updateContentSize();
    }
}

void SmartText::updateContentSize() {
    // Setting the size, even to itself, marks the label for fitting.
    Widget::setContentSize(isIgnoreContentAdaptWithSize() ? label_->getContentSize() : getContentSize());
}

void SmartText::onSizeChanged() {
    Widget::onSizeChanged();
    labelDirty_ = true;
}

void SmartText::adaptRenderers() {
    if (labelDirty_) {
        fitLabel();
        labelDirty_ = false;
    }
}

void SmartText::fitLabel() {
    const engine::Size size = getContentSize();
    if (isIgnoreContentAdaptWithSize()) {
        label_->setScale(1.0f);
        normalScaleX_ = normalScaleY_ = 1.0f;
    } else {
        // The label is laid out in the widget's size first, and scaling covers only the difference
        // that remains. A 200 x 50 widget whose label then measures 200 x 40 gets scales 1.0 and
        // 1.25.
        label_->setDimensions(size.width, size.height);
        const engine::Size natural = label_->getContentSize();
        // A label without width or height, such as one with no text, would cause a division by
        // zero below.
        if (natural.width > 0 && natural.height > 0) {
            normalScaleX_ = size.width / natural.width;
            normalScaleY_ = size.height / natural.height;
            label_->setScale(normalScaleX_, normalScaleY_);
        } else {
            label_->setScale(1.0f);
        }
    }
    label_->setPosition(size.width / 2, size.height / 2);
}

engine::Size SmartText::getAutoRenderSize() const {
    if (isIgnoreContentAdaptWithSize()) {
        return label_->getContentSize();
    }
    // The area is lifted only to measure the text unconstrained, then set back to the content size
    // before returning, so this const method does change the label for a moment.
    label_->setDimensions(0, 0);
    const engine::Size natural = label_->getContentSize();
    label_->setDimensions(getContentSize().width, getContentSize().height);
    return natural;
}

void SmartText::onPressStateChangedToNormal() {
    if (touchScaleChangeEnabled_) {
        label_->setScale(normalScaleX_, normalScaleY_);
    }
}

void SmartText::onPressStateChangedToPressed() {
    if (touchScaleChangeEnabled_) {
        // The offset is added to the fitted scale, not multiplied: with the default 0.5, a fitted
        // scale of 1.0 becomes 1.5 while pressed. Releasing restores the scale stored by fitLabel.
        label_->setScale(normalScaleX_ + pressedScaleOffset_, normalScaleY_ + pressedScaleOffset_);
    }
}

void SmartText::copySpecialProperties(engine::Widget* model) {
    auto* other = dynamic_cast<SmartText*>(model);
    if (other == nullptr) {
        return;
    }
    setFontName(other->fontName_);
    setFontSize(other->fontSize_);
    setTextColor(other->getTextColor());
    setString(other->getString());
    setTouchScaleChangeEnabled(other->touchScaleChangeEnabled_);
    setTextHorizontalAlignment(other->getTextHorizontalAlignment());
    setTextVerticalAlignment(other->getTextVerticalAlignment());
    setTextAreaSize(other->getTextAreaSize());
    // This follows setTextAreaSize because that call may itself set the content size to the text
    // area; the model's content size has to have the last word.
    setContentSize(other->getContentSize());
    if (other->getLabelEffectType() == engine::LabelEffect::Outline) {
        enableOutline(other->getEffectColor(), other->getOutlineSize());
    } else if (other->getLabelEffectType() == engine::LabelEffect::Glow) {
        enableGlow(other->getEffectColor());
    }
    if (other->isShadowEnabled()) {
        enableShadow(other->getShadowColor(), other->getShadowOffset(), other->getShadowBlurRadius());
    }
}

std::string SmartText::describe() const {
    return "SmartText[" + getString() + "] " + Node::describe();
}
