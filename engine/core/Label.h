#pragma once

#include "engine/core/LabelLetter.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// What a label draws around its glyphs. Outline and glow exclude each other; a shadow goes with either.
enum class LabelEffect { Normal = 0, Outline = 1, Shadow = 2, Glow = 3, All = 4 };

// A font by file, with its size.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
};

// A TrueType text. Without an area the content size is the measured text; with one it is the area,
// the text wraps to its width where LineBreak allows, and the alignments place the lines inside it. Measurement goes
// through TextMetrics::current(). Anchor (0.5, 0.5).
class Label : public Node {
public:
    enum class Overflow {
        None,   // lines may run past the area
        Shrink, // the font size drops until the text fits the area
    };

    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& area = {}, TextHAlignment horizontal = TextHAlignment::Left,
                                TextVAlignment vertical = TextVAlignment::Top);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    // Kept within 1..1024; a size past that (or NaN) is logged.
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // The size after shrinking.
    float getRenderedFontSize() const { return renderedFontSize_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return area_; }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    TextHAlignment getHorizontalAlignment() const { return horizontal_; }
    TextVAlignment getVerticalAlignment() const { return vertical_; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }
    // Baseline distance; 0 means the font's own. Shrinking scales it with the font.
    void setLineHeight(float lineHeight);
    float getLineHeight() const;
    // Letters that are not tinted follow it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // The laid-out lines and their widths.
    const std::vector<std::string>& getLines() const { return lines_; }
    // Width of the widest line.
    float getTextWidth() const { return textWidth_; }

    // The font as a file (TrueType) or as an installed family's name (a system font). Both share the
    // font size; the last one set is drawn.
    void setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const { return {systemFont_ ? std::string() : fontFile_, fontSize_}; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return systemFontName_; }
    void setSystemFontSize(float fontSize) { setFontSize(fontSize); }
    float getSystemFontSize() const { return fontSize_; }
    bool isSystemFont() const { return systemFont_; }

    // Effects. An outline size must be positive and finite; glow needs a TrueType font; a bad value is
    // logged and changes nothing. Without an area, an outline widens the content by twice its size.
    void enableOutline(const Color4B& color, float size);
    void enableGlow(const Color4B& color);
    void enableShadow(const Color4B& color, const Vec2& offset, float blurRadius);
    void disableEffect() { disableEffect(LabelEffect::All); }
    void disableEffect(LabelEffect effect);
    // Normal, Outline or Glow.
    LabelEffect getLabelEffectType() const { return effect_; }
    // The outline's or the glow's colour.
    const Color4B& getEffectColor() const { return effectColor_; }
    float getOutlineSize() const { return effect_ == LabelEffect::Outline ? outlineSize_ : 0.0f; }
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Vec2& getShadowOffset() const { return shadowOffset_; }
    float getShadowBlurRadius() const { return shadowBlur_; }

    // Code points of the text, spaces and line breaks included.
    int getStringLength() const;
    // The letter at a code-point index (every code point has one, spaces and line breaks too), or null
    // outside the text. Letters live until the text changes.
    LabelLetter* getLetter(int index);

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
    std::string describe() const override;

private:
    void drawLine(DrawContext& context, const AffineTransform& world, const Color4B& displayed, size_t line,
                  Vec2 origin);
    void applyEffects(DrawCommand& command, const Color4B& displayed) const;
    Color4B letterColor(size_t codePoint, const Color4B& displayed) const;
    void findLineStarts();
    void layout();
    float lineHeightAt(float fontSize) const;
    std::vector<std::string> wrap(float fontSize) const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    float renderedFontSize_ = 12;
    Size area_;
    TextHAlignment horizontal_ = TextHAlignment::Left;
    TextVAlignment vertical_ = TextVAlignment::Top;
    Overflow overflow_ = Overflow::None;
    float lineHeight_ = 0;
    Color4B textColor_;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float textWidth_ = 0;
    bool systemFont_ = false;
    std::string systemFontName_;
    LabelEffect effect_ = LabelEffect::Normal;
    Color4B effectColor_;
    float outlineSize_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Vec2 shadowOffset_;
    float shadowBlur_ = 0;
    // The code-point index of each line's first character in the text.
    std::vector<size_t> lineStarts_;
    std::vector<RefPtr<LabelLetter>> letters_;
};

// A number strip drawn from a character-map image: cell k (row-major, cells of itemWidth x itemHeight)
// holds character startChar + k. Content size = (length * itemWidth, itemHeight). Anchor (0, 0).
class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);

    using Node::init;
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
    std::string describe() const override;

    LabelAtlas() = default;

private:
    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

} // namespace engine
