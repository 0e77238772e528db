#pragma once

#include "engine/core/Node.h"
#include "engine/core/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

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
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }
    // Baseline distance; 0 means the font's own. Shrinking scales it with the font.
    void setLineHeight(float lineHeight);
    float getLineHeight() const;
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // The laid-out lines and their widths.
    const std::vector<std::string>& getLines() const { return lines_; }
    // Width of the widest line.
    float getTextWidth() const { return textWidth_; }

    void draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) override;
    std::string describe() const override;

private:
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
