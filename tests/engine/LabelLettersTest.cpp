/*
 * Draws a Label into a fresh DrawList and checks the commands that come out: text, position,
 * colour and effects. An untinted line is a single command, while tinting a letter splits its
 * line, so the tests set tints through getLetter and then compare whole lists of runs. Letters are
 * numbered by code point in the string as set, spaces and line breaks included, whatever the
 * wrapping. The fixture supplies a new label in a known colour for each test.
 */
#include "engine/core/Label.h"

#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color4B;
using engine::DrawCommand;
using engine::Label;

namespace {

struct TextRun {
    std::string text;
    float x;
    Color4B color;
    bool operator==(const TextRun& other) const { return text == other.text && x == other.x && color == other.color; }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print runs in failed
// comparisons; without it they would show as raw bytes.
void PrintTo(const TextRun& run, std::ostream* out) {
    *out << "{\"" << run.text << "\" at " << run.x << " rgb " << int(run.color.r) << "," << int(run.color.g) << ","
         << int(run.color.b) << "}";
}

// Visits the label by itself, with a default transform and no scene around it. The list is local,
// hence the commands are returned as a copy.
std::vector<DrawCommand> drawn(Label& label) {
    engine::DrawList list;
    engine::DrawContext context(list);
    label.visit(context, engine::AffineTransform(), true, engine::Inherited{});
    return list.commands();
}

std::vector<TextRun> runs(Label& label) {
    std::vector<TextRun> result;
    for (const DrawCommand& command : drawn(label)) {
        result.push_back({command.text, command.quad.origin.x, command.color});
    }
    return result;
}

// Alpha 200 differs from the usual 255, which shows that a tint replaces the colour but keeps the
// text's alpha.
constexpr Color4B kInk{10, 20, 30, 200};

// Fixed metrics: a code point below U+0080 is 5 wide at size 10, any other one 10.
class LabelLettersTest : public ::testing::Test {
protected:
    void SetUp() override {
        label = Label::createWithTTF("", "fonts/face.ttf", 10);
        label->setTextColor(kInk);
    }
    FreshProcessState fresh;
    // Declared after fresh, so it is released before fresh is destroyed.
    engine::RefPtr<Label> label;
};

} // namespace

TEST_F(LabelLettersTest, EveryCodePointHasALetterAndTintedOnesDrawInTheirColour) {
    // The last c is a literal of its own because a hex escape takes in every hex digit after it:
    // \x82c would be one escape. The text is 7 bytes long but has 5 code points.
    const std::string text = std::string("ab \xE3\x81\x82") + "c";
    label->setString(text);
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_EQ(runs(*label), (std::vector<TextRun>{{text, 0, kInk}})) << "untinted: one line, one command";
    ASSERT_NE(label->getLetter(2), nullptr) << "a space has a letter";
    EXPECT_EQ(label->getLetter(5), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    EXPECT_EQ(label->getLetter(0)->getColor(), kInk.rgb()) << "a new letter shows the text colour";

    label->getLetter(1)->setColor({255, 0, 0});
    label->getLetter(3)->setColor({255, 0, 0});
    const Color4B red{255, 0, 0, 200};
    // Positions add up the widths: 5 for a, b and the space, 10 for the three-byte letter, so c
    // starts at 25.
    EXPECT_EQ(runs(*label),
              (std::vector<TextRun>{
                  {"a", 0, kInk}, {"b", 5, red}, {" ", 10, kInk}, {"\xE3\x81\x82", 15, red}, {"c", 25, kInk}}));

    // Untinted letters follow the text colour; a new text drops every tint.
    label->setTextColor({0, 0, 0, 255});
    EXPECT_EQ(label->getLetter(0)->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(label->getLetter(1)->getColor(), engine::Color3B(255, 0, 0));
    label->setString("xy");
    EXPECT_FALSE(label->getLetter(1)->isTinted());
}

TEST_F(LabelLettersTest, LettersOfWrappedLinesKeepTheirIndicesInTheText) {
    // "aa bb" wraps at 15 into "aa" and "bb"; a line break starts "cc". Letters: a0 a1 _2 b3 b4 \n5 c6 c7.
    label->setDimensions(15, 0);
    // At 5 a letter "aa bb" needs 25, more than the 15 allowed. The space at the break appears in
    // no line yet keeps index 2, so the second b is letter 4.
    label->setString("aa bb\ncc");
    ASSERT_EQ(label->getLines(), (std::vector<std::string>{"aa", "bb", "cc"}));
    label->getLetter(4)->setColor({0, 255, 0});
    label->getLetter(6)->setColor({0, 0, 255});
    const Color4B green{0, 255, 0, 200};
    const Color4B blue{0, 0, 255, 200};
    EXPECT_EQ(runs(*label),
              (std::vector<TextRun>{{"aa", 0, kInk}, {"b", 0, kInk}, {"b", 5, green}, {"c", 0, blue}, {"c", 5, kInk}}));
}

TEST_F(LabelLettersTest, EffectsTravelWithEveryCommandAndOutlineWidensTheText) {
    label->setString("ab");
    EXPECT_EQ(label->getContentSize(), engine::Size(10, 10));
    label->enableOutline({1, 2, 3, 255}, 2);
    label->enableShadow({4, 5, 6, 255}, {3, -3}, 1);
    // 10 plus an outline of 2 on both sides is 14; the shadow adds nothing.
    EXPECT_EQ(label->getContentSize(), engine::Size(14, 14));
    std::vector<DrawCommand> commands = drawn(*label);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].quad.origin, engine::Vec2(2, 2)) << "inside the outline's margin";
    EXPECT_EQ(commands[0].outlineSize, 2);
    EXPECT_EQ(commands[0].outlineColor, Color4B(1, 2, 3, 255));
    EXPECT_TRUE(commands[0].shadow);
    EXPECT_EQ(commands[0].shadowOffset, engine::Vec2(3, -3));
    EXPECT_EQ(commands[0].shadowBlur, 1);
    EXPECT_FALSE(commands[0].glow);

    label->enableGlow({7, 8, 9, 255});
    EXPECT_EQ(label->getContentSize(), engine::Size(10, 10)) << "glow replaces the outline";
    commands = drawn(*label);
    EXPECT_TRUE(commands[0].glow);
    EXPECT_EQ(commands[0].outlineSize, 0);
    label->disableEffect(engine::LabelEffect::Shadow);
    EXPECT_FALSE(drawn(*label)[0].shadow);
    EXPECT_EQ(label->getLabelEffectType(), engine::LabelEffect::Glow);

    label->setSystemFontName("Some Family");
    EXPECT_TRUE(label->isSystemFont());
    EXPECT_EQ(label->getLabelEffectType(), engine::LabelEffect::Normal) << "a system font has no glow";
    // Asking again changes nothing while the system font is set.
    label->enableGlow({7, 8, 9, 255});
    EXPECT_EQ(label->getLabelEffectType(), engine::LabelEffect::Normal);
    EXPECT_EQ(drawn(*label)[0].fontFile, "Some Family");
    label->setTTFConfig({"fonts/other.ttf", 20});
    EXPECT_FALSE(label->isSystemFont());
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/other.ttf");
    EXPECT_EQ(label->getFontSize(), 20);
}
