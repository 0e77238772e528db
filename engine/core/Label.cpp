/*
 * Lays out and draws text labels, and number strips cut from an image. In Label, the setters that
 * affect measurement run layout(), which wraps the text, shrinks the font if asked, measures the
 * lines, records where each starts in the text and sets the content size. draw() works from those
 * cached results, places each line by the alignment and emits text commands, splitting a line
 * where tinted letters change the colour. Colours, alignment and shadow are read at draw time and
 * need no new layout. LabelAtlas measures nothing: its size follows from the byte count and the
 * item size.
 */
#include "engine/core/Label.h"

#include "engine/core/LineBreak.h"
#include "engine/core/Log.h"
#include "engine/core/TextMetrics.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinFontSize = 1.0f;
// Far above any text on a phone screen; the cap keeps shrinking, half a point at a time, finite.
constexpr float kMaxFontSize = 1024.0f;
constexpr float kShrinkStep = 0.5f;

float usableFontSize(float fontSize) {
    // NaN fails every ordered comparison, so the cap test alone would let it through unlogged. It
    // becomes 1, anything above 1024, infinity included, becomes 1024, and sizes below 1 are
    // raised without a warning.
    if (std::isnan(fontSize) || fontSize > kMaxFontSize) {
        Log::warn("engine", "font size %g is out of range", static_cast<double>(fontSize));
        return std::isnan(fontSize) ? kMinFontSize : kMaxFontSize;
    }
    return std::max(kMinFontSize, fontSize);
}

// Multiplies channel by channel in int and truncates: 200 shown through 128 gives 200 * 128 / 255
// = 100.
Color4B modulated(const Color4B& color, const Color4B& displayed) {
    return {static_cast<uint8_t>(color.r * displayed.r / 255), static_cast<uint8_t>(color.g * displayed.g / 255),
            static_cast<uint8_t>(color.b * displayed.b / 255), static_cast<uint8_t>(color.a * displayed.a / 255)};
}

// Only alpha follows the displayed colour, so outline, glow and shadow keep their own hue while
// they fade with the node.
Color4B faded(Color4B color, const Color4B& displayed) {
    color.a = static_cast<uint8_t>(color.a * displayed.a / 255);
    return color;
}

std::string trimTrailingSpaces(std::string line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

} // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& area,
                            TextHAlignment horizontal, TextVAlignment vertical) {
    Label* label = createAutoreleased<Label>();
    if (label == nullptr) {
        return nullptr;
    }
    // The fields are written directly instead of through the setters, so the text is laid out
    // once, with every value in place.
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = usableFontSize(fontSize);
    label->area_ = area;
    label->horizontal_ = horizontal;
    label->vertical_ = vertical;
    label->layout();
    return label;
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the letters and their tints.
    if (text != text_) {
        text_ = text;
        // Letters belong to code-point indexes of the old text; kept, their tints would land on
        // the wrong characters.
        letters_.clear();
        layout();
    }
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    for (const RefPtr<LabelLetter>& letter : letters_) {
        // Slots stay null until getLetter fills them, and a tinted letter keeps its own colour.
        if (letter && !letter->isTinted()) {
            letter->followTextColor(color.rgb());
        }
    }
}

void Label::setFontFile(const std::string& fontFile) {
    systemFont_ = false;
    fontFile_ = fontFile;
    layout();
}

void Label::setFontSize(float fontSize) {
    fontSize_ = usableFontSize(fontSize);
    layout();
}

void Label::setDimensions(float width, float height) {
    // Zero width turns wrapping off, and zero on both sides lets the content size follow the text,
    // so a negative value means no limit on that side.
    area_ = {std::max(0.0f, width), std::max(0.0f, height)};
    layout();
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
}

void Label::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    layout();
}

void Label::setLineHeight(float lineHeight) {
    lineHeight_ = std::max(0.0f, lineHeight);
    layout();
}

float Label::getLineHeight() const {
    return lineHeightAt(renderedFontSize_);
}

float Label::lineHeightAt(float fontSize) const {
    if (lineHeight_ > 0) {
        // A line height of 30 set at font size 20 becomes 30 * 15 / 20 = 22.5 when the text
        // shrinks to 15. The divisor is never 0, because fontSize_ is kept at 1 or more.
        return lineHeight_ * fontSize / fontSize_;
    }
    return TextMetrics::current().lineHeight(fontFile_, fontSize);
}

// Fills lines greedily: a piece joins the current line while the result still fits, and otherwise
// starts the next one. Apart from line breaks in the text, a line ends inside a piece only when
// that piece alone is wider than the area.
std::vector<std::string> Label::wrap(float fontSize) const {
    const TextMetrics& metrics = TextMetrics::current();
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that empty text yields one empty line, and text ending in a line break
    // yields an empty last line.
    while (start <= text_.size()) {
        const size_t newline = std::min(text_.find('\n', start), text_.size());
        const std::string paragraph = text_.substr(start, newline - start);
        start = newline + 1;
        if (area_.width <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        const auto fits = [&](const std::string& text) {
            return metrics.lineWidth(text, fontFile_, fontSize) <= area_.width;
        };
        std::string line;
        for (const LineBreak::Piece& piece : LineBreak::pieces(paragraph)) {
            if (piece.isSpace()) {
                // Spaces that would overflow end the line and vanish with the break. On an empty
                // line they are dropped too, so a paragraph loses its leading spaces when there is
                // a width to wrap to.
                if (!line.empty() && !fits(line + piece.text)) {
                    lines.push_back(trimTrailingSpaces(line));
                    line.clear();
                } else if (!line.empty()) {
                    line += piece.text;
                }
                continue;
            }
            if (!line.empty() && fits(line + piece.text)) {
                line += piece.text;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(trimTrailingSpaces(line));
                line.clear();
            }
            // A piece that cannot be split stays whole even when it overflows the width.
            if (piece.parts.size() <= 1 || fits(piece.text)) {
                line = piece.text;
                continue;
            }
            // Wider than a whole line: the rules give way, the text still wraps.
            for (const std::string& part : piece.parts) {
                // The first part goes onto the empty line untested, so an area narrower than one
                // part does not push blank lines. The last part stays open for the next piece to
                // join.
                if (!line.empty() && !fits(line + part)) {
                    lines.push_back(line);
                    line.clear();
                }
                line += part;
            }
        }
        // Pushed even when empty, which keeps a blank line in the text as a blank line on screen.
        lines.push_back(trimTrailingSpaces(line));
    }
    return lines;
}

void Label::layout() {
    const TextMetrics& metrics = TextMetrics::current();
    // Each layout starts again from the requested size, so shrunken text grows back once it is
    // shorter or the area larger.
    renderedFontSize_ = fontSize_;
    lines_ = wrap(renderedFontSize_);
    auto measure = [&] {
        lineWidths_.clear();
        textWidth_ = 0;
        for (const std::string& line : lines_) {
            lineWidths_.push_back(metrics.lineWidth(line, fontFile_, renderedFontSize_));
            textWidth_ = std::max(textWidth_, lineWidths_.back());
        }
    };
    measure();
    // Shrinking needs both sides of the area; with only one set, the requested size stays.
    if (overflow_ == Overflow::Shrink && area_.width > 0 && area_.height > 0) {
        auto fits = [&] {
            return textWidth_ <= area_.width &&
                   static_cast<float>(lines_.size()) * lineHeightAt(renderedFontSize_) <= area_.height;
        };
        // Every step wraps again, since a smaller font can need fewer lines. Size 20 goes to 19.5,
        // then 19, and so on; the loop stops at 1 even if the text still does not fit. From the
        // cap of 1024 that is at most 2046 steps.
        while (!fits() && renderedFontSize_ > kMinFontSize) {
            renderedFontSize_ = std::max(kMinFontSize, renderedFontSize_ - kShrinkStep);
            lines_ = wrap(renderedFontSize_);
            measure();
        }
    }
    findLineStarts();
    const float height = static_cast<float>(lines_.size()) * lineHeightAt(renderedFontSize_);
    const float margin = 2 * getOutlineSize();
    // Text of 100 x 20 with an outline of 2 and no area gives 104 x 24. Once either side of the
    // area is set, the area is used as it stands, without a margin.
    setContentSize(area_.width > 0 || area_.height > 0 ? area_ : Size{textWidth_ + margin, height + margin});
}

void Label::findLineStarts() {
    // Every line is a run of the text: wrapping only drops the spaces and line breaks between lines.
    lineStarts_.clear();
    const std::string_view text(text_);
    // The byte offset drives the search, while letters are indexed by code point, so the two
    // advance together.
    size_t byte = 0;
    size_t codePoint = 0;
    for (const std::string& line : lines_) {
        // Searching from the end of the previous line keeps repeated words apart. "ab cd" wrapped
        // into "ab" and "cd" gives starts 0 and 3: the dropped space is counted before the second
        // line is recorded.
        size_t at = line.empty() ? byte : text_.find(line, byte);
        if (at == std::string::npos) {
            at = byte;
        }
        codePoint += Utf8::length(text.substr(byte, at - byte));
        lineStarts_.push_back(codePoint);
        codePoint += Utf8::length(line);
        byte = std::min(text_.size(), at + line.size());
    }
}

void Label::setTTFConfig(const TTFConfig& config) {
    systemFont_ = false;
    fontFile_ = config.fontFilePath;
    fontSize_ = usableFontSize(config.fontSize);
    layout();
}

void Label::setSystemFontName(const std::string& name) {
    systemFont_ = true;
    systemFontName_ = name;
    // Measuring and drawing read fontFile_ for both kinds of font, so the family name goes there
    // as well; getTTFConfig returns an empty path in that case.
    fontFile_ = name;
    // A glow set earlier is dropped here, matching enableGlow, which refuses one on a system font.
    if (effect_ == LabelEffect::Glow) {
        effect_ = LabelEffect::Normal;
    }
    layout();
}

void Label::enableOutline(const Color4B& color, float size) {
    // An infinite size would reach the content size through the margin.
    if (!(size > 0) || !std::isfinite(size)) {
        Log::warn("engine", "outline size %g ignored", static_cast<double>(size));
        return;
    }
    effect_ = LabelEffect::Outline;
    effectColor_ = color;
    outlineSize_ = size;
    layout();
}

void Label::enableGlow(const Color4B& color) {
    if (systemFont_) {
        Log::warn("engine", "glow needs a TrueType font; \"%s\" is a system font", systemFontName_.c_str());
        return;
    }
    const bool hadOutline = effect_ == LabelEffect::Outline;
    effect_ = LabelEffect::Glow;
    effectColor_ = color;
    // The glow replaces the outline, whose margin was part of the content size; a glow adds none.
    if (hadOutline) {
        layout();
    }
}

void Label::enableShadow(const Color4B& color, const Vec2& offset, float blurRadius) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(blurRadius)) {
        Log::warn("engine", "shadow with a non-finite offset or blur ignored");
        return;
    }
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0.0f, blurRadius);
}

void Label::disableEffect(LabelEffect effect) {
    const bool all = effect == LabelEffect::All;
    if (all || effect == LabelEffect::Shadow) {
        shadow_ = false;
    }
    // Outline and glow share effect_, so asking to disable one leaves the other in place:
    // disabling Outline on a glowing label changes nothing.
    if ((all || effect == LabelEffect::Outline || effect == LabelEffect::Glow) && effect_ != LabelEffect::Normal &&
        (all || effect == effect_)) {
        const bool hadOutline = effect_ == LabelEffect::Outline;
        effect_ = LabelEffect::Normal;
        if (hadOutline) {
            layout();
        }
    }
}

int Label::getStringLength() const {
    return static_cast<int>(Utf8::length(text_));
}

LabelLetter* Label::getLetter(int index) {
    if (index < 0 || index >= getStringLength()) {
        return nullptr;
    }
    // The slots are made on the first request and emptied by setString, so their count matches the
    // current text whenever there are any.
    if (letters_.empty()) {
        letters_.resize(static_cast<size_t>(getStringLength()));
    }
    RefPtr<LabelLetter>& letter = letters_[static_cast<size_t>(index)];
    if (!letter) {
        letter = LabelLetter::create();
        if (!letter) {
            return nullptr;
        }
        letter->followTextColor(textColor_.rgb());
    }
    return letter.get();
}

void Label::draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) {
    // Without an area the content size includes the outline margin on each side. It is taken off
    // to find the text box and added back to every line's origin.
    const float margin = area_.width > 0 || area_.height > 0 ? 0.0f : getOutlineSize();
    const Size box{getContentSize().width - 2 * margin, getContentSize().height - 2 * margin};
    const float lineHeight = lineHeightAt(renderedFontSize_);
    const float textHeight = static_cast<float>(lines_.size()) * lineHeight;
    // top is the upper edge of the text block, with y pointing up. In a box 100 high, two lines of
    // 20 centred give top = (100 + 40) / 2 = 70, so the lines sit at 50 and 30.
    float top = box.height;
    if (vertical_ == TextVAlignment::Center) {
        top = (box.height + textHeight) / 2;
    } else if (vertical_ == TextVAlignment::Bottom) {
        top = textHeight;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        // Nothing is drawn, but the index still counts, so the blank line keeps its height.
        if (lines_[i].empty()) {
            continue;
        }
        float x = 0;
        if (horizontal_ == TextHAlignment::Center) {
            x = (box.width - lineWidths_[i]) / 2;
        } else if (horizontal_ == TextHAlignment::Right) {
            x = box.width - lineWidths_[i];
        }
        drawLine(context, world, displayed, i, {margin + x, margin + top - static_cast<float>(i + 1) * lineHeight});
    }
}

void Label::drawLine(DrawContext& context, const AffineTransform& world, const Color4B& displayed, size_t line,
                     Vec2 origin) {
    const std::string& text = lines_[line];
    const float lineHeight = lineHeightAt(renderedFontSize_);
    const auto add = [&](std::string_view run, float x, float width, const Color4B& color) {
        DrawCommand& command = context.add(DrawKind::Text, this);
        command.text = std::string(run);
        command.fontFile = fontFile_;
        command.fontSize = renderedFontSize_;
        command.quad = {origin.x + x, origin.y, width, lineHeight};
        command.transform = world;
        command.color = color;
        applyEffects(command, displayed);
    };
    const bool tinted = std::any_of(letters_.begin(), letters_.end(),
                                    [](const RefPtr<LabelLetter>& letter) { return letter && letter->isTinted(); });
    // With no tinted letter in the label, the whole line is one command that reuses the width from
    // layout.
    if (!tinted) {
        add(text, 0, lineWidths_[line], modulated(textColor_, displayed));
        return;
    }
    // Runs of one colour; each starts where the text before it ends.
    const TextMetrics& metrics = TextMetrics::current();
    const std::string_view all(text);
    size_t codePoint = line < lineStarts_.size() ? lineStarts_[line] : 0;
    size_t runStart = 0;
    Color4B runColor = letterColor(codePoint, displayed);
    // With only the third letter of "abcd" tinted, the runs are "ab", "c" and "d". On the last
    // character nextColor repeats runColor, so no letter beyond the line is looked up, and the end
    // test closes the run.
    for (size_t at = 0; at < all.size();) {
        const size_t next = at + Utf8::step(all, at);
        const Color4B nextColor = next < all.size() ? letterColor(codePoint + 1, displayed) : runColor;
        if (next >= all.size() || nextColor != runColor) {
            const std::string_view run = all.substr(runStart, next - runStart);
            add(run, metrics.lineWidth(all.substr(0, runStart), fontFile_, renderedFontSize_),
                metrics.lineWidth(run, fontFile_, renderedFontSize_), runColor);
            runStart = next;
            runColor = nextColor;
        }
        at = next;
        ++codePoint;
    }
}

Color4B Label::letterColor(size_t codePoint, const Color4B& displayed) const {
    if (codePoint < letters_.size() && letters_[codePoint] && letters_[codePoint]->isTinted()) {
        // The tint replaces only the colour; alpha still comes from the text colour.
        return modulated({letters_[codePoint]->getColor(), textColor_.a}, displayed);
    }
    return modulated(textColor_, displayed);
}

void Label::applyEffects(DrawCommand& command, const Color4B& displayed) const {
    if (effect_ == LabelEffect::Outline) {
        command.outlineSize = outlineSize_;
        command.outlineColor = faded(effectColor_, displayed);
    } else if (effect_ == LabelEffect::Glow) {
        command.glow = true;
        command.glowColor = faded(effectColor_, displayed);
    }
    if (shadow_) {
        command.shadow = true;
        command.shadowColor = faded(shadowColor_, displayed);
        command.shadowOffset = shadowOffset_;
        command.shadowBlur = shadowBlur_;
    }
}

std::string Label::describe() const {
    return "Label[" + text_ + "] " + Node::describe();
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startChar) {
    return createAutoreleased<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startChar) {
    // Checked up front because draw divides by both sizes.
    if (itemWidth <= 0 || itemHeight <= 0) {
        return false;
    }
    // A null texture does not fail init: the node keeps its size and draw emits nothing.
    texture_ = TextureCache::getInstance().addImage(charMapFile);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    // Comes after the item sizes are stored, as setString multiplies by them.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // Counts bytes, not code points: a character of three UTF-8 bytes takes three cells, 30 wide
    // with items of 10.
    setContentSize(
        {static_cast<float>(text_.size() * static_cast<size_t>(itemWidth_)), static_cast<float>(itemHeight_)});
}

void LabelAtlas::draw(DrawContext& context, const AffineTransform& world, const Color4B& displayed) {
    if (!texture_) {
        return;
    }
    // Integer division leaves out a partial cell at the right or bottom edge of the image.
    const int columns = texture_->getPixelsWide() / itemWidth_;
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    for (size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With startChar 48, '7' (55) is
        // cell 7, which in a map of 4 columns is row 1, column 3.
        const int cell = static_cast<unsigned char>(text_[i]) - startChar_;
        // An image narrower than one item has 0 columns and would divide by zero below. A
        // character without a cell is skipped but leaves a gap, since each quad is placed by its
        // index.
        if (columns <= 0 || cell < 0 || cell >= columns * rows) {
            continue;
        }
        const int row = cell / columns;
        const int column = cell % columns;
        DrawCommand& command = context.add(DrawKind::Quad, this);
        command.texture = texture_.get();
        command.textureRect = {static_cast<float>(column * itemWidth_), static_cast<float>(row * itemHeight_),
                               static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)};
        command.quad = {static_cast<float>(i * static_cast<size_t>(itemWidth_)), 0, static_cast<float>(itemWidth_),
                        static_cast<float>(itemHeight_)};
        command.transform = world;
        command.color = displayed;
    }
}

std::string LabelAtlas::describe() const {
    return "LabelAtlas[" + text_ + "] " + Node::describe();
}

} // namespace engine
