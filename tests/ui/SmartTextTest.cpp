#include "ui/SmartText.h"

#include "support/SceneRig.h"

#include "engine/core/ObjectFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Color3B;
using engine::Color4B;
using Tags = std::vector<SmartText::Tag>;

namespace {

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kBlue{0, 0, 255};

class SmartTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.runScene();
        // Size 20 matters to the size checks below, where each letter measures 10 by 20.
        text = SmartText::create("", "Thonburi", 20);
        ASSERT_NE(text, nullptr);
        text->setPosition(320, 512);
        rig.scene()->addChild(text);
    }

    // The colour of every letter, one letter per code point.
    std::vector<Color3B> letterColors() {
        std::vector<Color3B> colors;
        for (int i = 0; i < text->getStringLength(); ++i) {
            engine::LabelLetter* letter = text->getLetter(i);
            // A missing letter yields a colour that the tests calling this helper never expect, so
            // it shows up as a mismatch rather than a null dereference.
            colors.push_back(letter != nullptr ? letter->getColor() : Color3B{1, 2, 3});
        }
        return colors;
    }

    SceneRig rig;
    SmartText* text = nullptr;
};

TEST_F(SmartTextTest, MarkupIsRemovedAndItsSpansRecorded) {
    struct Case {
        const char* markup;
        const char* shown;
        Tags tags;
    };
    const Case cases[] = {
        {"Get {tag=\"pt\"}500{/tag} points", "Get 500 points", {{"pt", 4, 7}}},
        {"{tag=\"a\"}x{/tag} and {tag=\"a\"}y{/tag}", "x and y", {{"a", 0, 1}, {"a", 6, 7}}},
        {"{tag=\"a\"}x{/tag}{tag=\"b\"}{/tag}", "x", {{"a", 0, 1}, {"b", 1, 1}}},
        {"no markup", "no markup", {}},
        {"{tag=\"\xE7\x82\xB9\"}\xE3\x81\x82\xE3\x81\x84{/tag}\n!",
         "\xE3\x81\x82\xE3\x81\x84\n!",
         {{"\xE7\x82\xB9", 0, 2}}},
        // Both later markers are looked for from the span's start, never before it.
        {"a\"}{tag=\"n\"}x{/tag}", "a\"}x", {{"n", 3, 4}}},
        {"{/tag}{tag=\"n\"}x", "ERROR", {}},
        {"{tag=\"n\"}no end", "ERROR", {}},
        {"{tag=\"n", "ERROR", {}},
        // Spans may not nest: the outer span's end would move.
        {"{tag=\"a\"}x{tag=\"b\"}y{/tag}z{/tag}", "ERROR", {}},
        {"{tag{tag=\"a\"}=\"b\"}x{/tag}{/tag}", "ERROR", {}},
        {"{/tag} alone", "{/tag} alone", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        text->setString("reset");
        text->setString(c.markup);
        EXPECT_EQ(text->getString(), c.shown);
        EXPECT_EQ(text->getTags(), c.tags);
    }
}

TEST_F(SmartTextTest, InvalidUtf8LeavesThePreviousTextAndItsSpans) {
    text->setString("Get {tag=\"pt\"}500{/tag}");
    // Three ways to be invalid: a byte that UTF-8 never uses, a lead byte with its continuation
    // missing, and an encoded surrogate. Each must be refused before the old text or its spans are
    // touched, so the same 4 to 7 span is expected every time.
    for (const char* bad : {"\xFF", "ok \xC3", "\xED\xA0\x80 surrogate"}) {
        text->setString(bad);
        EXPECT_EQ(text->getString(), "Get 500");
        EXPECT_EQ(text->getTags(), (Tags{{"pt", 4, 7}}));
    }
}

TEST_F(SmartTextTest, TheSameShownTextIsIgnoredButTheSameTextWithMarkupIsParsedAgain) {
    text->setString("Get 500");
    // The blue letter is a marker: rebuilding the text would turn it white again, so it reveals
    // whether the next call did any work.
    text->getLetter(0)->setColor(kBlue);
    text->setString("Get 500");
    EXPECT_EQ(text->getLetter(0)->getColor(), kBlue) << "nothing happened";
    // The stripped result equals what is already shown, yet the call must not be skipped, or the
    // new span would be lost.
    text->setString("{tag=\"g\"}Get{/tag} 500");
    EXPECT_EQ(text->getString(), "Get 500");
    EXPECT_EQ(text->getTags(), (Tags{{"g", 0, 3}}));
    EXPECT_EQ(text->getLetter(0)->getColor(), Color3B::WHITE) << "parsed again, colours reset";
}

TEST_F(SmartTextTest, SpansAreColouredByNameThroughTheirLetters) {
    text->setTextColor(Color4B{10, 20, 30, 255});
    text->setString("Get {tag=\"pt\"}500{/tag} points, {tag=\"pt\"}9{/tag}");
    const Color3B base{10, 20, 30};
    text->setTextColor("pt", kRed);
    std::vector<Color3B> expected(text->getStringLength(), base);
    // Positions in "Get 500 points, 9": the first span covers 4 to 6 and the second only 16. Both
    // share one name, so a single call colours both.
    for (int i : {4, 5, 6, 16}) {
        expected[i] = kRed;
    }
    EXPECT_EQ(letterColors(), expected);
    // A name without a span is not an error and changes no letter.
    text->setTextColor("absent", kBlue);
    EXPECT_EQ(letterColors(), expected);

    // Spaces have letters too, so a reset reaches the end of the text.
    ASSERT_NE(text->getLetter(3), nullptr);
    // One past the last letter gives null, which is what bounds a walk over the letters.
    EXPECT_EQ(text->getLetter(text->getStringLength()), nullptr);
    text->resetTextColor();
    EXPECT_EQ(letterColors(), std::vector<Color3B>(expected.size(), base));
    // Reset letters follow a later text colour.
    text->setTextColor(Color4B{200, 100, 0, 255});
    EXPECT_EQ(text->getLetter(10)->getColor(), Color3B(200, 100, 0));
}

TEST_F(SmartTextTest, ACloneShowsTheSameTextAndEffectsWithoutSpans) {
    text->setString("Get {tag=\"pt\"}500{/tag}");
    text->setTextColor(Color4B{1, 2, 3, 255});
    text->enableOutline({9, 9, 9, 255}, 3);
    text->enableShadow({4, 5, 6, 128}, {2, -2}, 1.5f);
    text->setTouchScaleChangeEnabled(true);
    text->setTextHorizontalAlignment(engine::TextHAlignment::Right);
    auto* copy = dynamic_cast<SmartText*>(text->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "Get 500");
    // The copy has the stripped text only, so colouring by "pt" would find nothing in it until
    // marked-up text is set again.
    EXPECT_TRUE(copy->getTags().empty());
    EXPECT_EQ(copy->getTextColor(), Color4B(1, 2, 3, 255));
    // The shadow is kept apart from the effect type, so enabling it after the outline leaves
    // Outline in place.
    EXPECT_EQ(copy->getLabelEffectType(), engine::LabelEffect::Outline);
    EXPECT_EQ(copy->getOutlineSize(), 3);
    EXPECT_EQ(copy->getEffectColor(), Color4B(9, 9, 9, 255));
    EXPECT_TRUE(copy->isShadowEnabled());
    EXPECT_EQ(copy->getShadowOffset(), engine::Vec2(2, -2));
    EXPECT_EQ(copy->getShadowBlurRadius(), 1.5f);
    EXPECT_EQ(copy->getShadowColor(), Color4B(4, 5, 6, 128));
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    EXPECT_EQ(copy->getTextHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(copy->getContentSize(), text->getContentSize());
    EXPECT_EQ(copy->getDescription(), "Label");
}

TEST_F(SmartTextTest, EffectsGoToTheLabelAndTheOutlineWidensTheWidget) {
    text->setString("abcd");
    const engine::Size plain = text->getContentSize();
    EXPECT_EQ(plain, engine::Size(40, 20)) << "fixed metrics: 4 letters of 10 by 20";
    text->enableOutline({255, 0, 0, 255}, 2);
    // The outline adds its size on both sides: 40 + 2 · 2 = 44 and 20 + 2 · 2 = 24.
    EXPECT_EQ(text->getContentSize(), engine::Size(44, 24));
    text->enableOutline({255, 0, 0, 255}, -1);
    EXPECT_EQ(text->getOutlineSize(), 2) << "a bad size changes nothing";
    text->disableEffect(engine::LabelEffect::Outline);
    EXPECT_EQ(text->getContentSize(), plain);
    EXPECT_EQ(text->getLabelEffectType(), engine::LabelEffect::Normal);

    // "Thonburi" is no file here: a system font, which has no glow.
    EXPECT_EQ(text->getType(), SmartText::FontType::System);
    text->enableGlow({255, 255, 0, 255});
    EXPECT_EQ(text->getLabelEffectType(), engine::LabelEffect::Normal);
    // The contents are no font, yet the type becomes TrueType, so only that change of type is
    // tested here, not the loading of a real face.
    rig.writeFile("fonts/face.ttf", "not really a font");
    text->setFontName("fonts/face.ttf");
    EXPECT_EQ(text->getType(), SmartText::FontType::TrueType);
    EXPECT_EQ(text->getFontName(), "fonts/face.ttf");
    text->setFontSize(30);
    EXPECT_EQ(text->getFontSize(), 30);
    // Letters grow with the font size, from 10 by 20 to 15 by 30, so four of them take 60 by 30.
    EXPECT_EQ(text->getContentSize(), engine::Size(60, 30));
    text->enableGlow({255, 255, 0, 255});
    EXPECT_EQ(text->getLabelEffectType(), engine::LabelEffect::Glow);
    text->enableShadow({0, 0, 0, 255}, {3, -3}, 2);
    // Without an argument both the glow and the shadow go, whereas the call above removed only the
    // effect it named.
    text->disableEffect();
    EXPECT_EQ(text->getLabelEffectType(), engine::LabelEffect::Normal);
    EXPECT_FALSE(text->isShadowEnabled());
    text->setFontName("Some Family");
    EXPECT_EQ(text->getType(), SmartText::FontType::System);
}

TEST_F(SmartTextTest, ASizedWidgetFitsItsLabelAndPressingScalesIt) {
    text->setString("abcd");
    // From here the widget keeps the size it is given instead of following its text.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize({200, 50});
    rig.step();
    auto* label = dynamic_cast<engine::Label*>(text->getVirtualRenderer());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getDimensions(), engine::Size(200, 50));
    EXPECT_EQ(label->getPosition(), engine::Vec2(100, 25));
    // Measuring has to drop the label's fixed dimensions for a moment, so the check after it makes
    // sure that 200 by 50 is back.
    EXPECT_EQ(text->getAutoRenderSize(), engine::Size(40, 20)) << "the natural size";
    EXPECT_EQ(label->getDimensions(), engine::Size(200, 50)) << "put back after measuring";

    text->setTouchEnabled(true);
    text->setTouchScaleChangeEnabled(true);
    rig.touchDown({320, 512});
    // The press scales the inner label, not the widget.
    EXPECT_EQ(label->getScaleX(), 1.5f);
    EXPECT_EQ(label->getScaleY(), 1.5f);
    rig.touchUp({320, 512});
    EXPECT_EQ(label->getScaleX(), 1.0f);
    text->setEnabled(false);
    EXPECT_EQ(label->getScaleX(), 1.0f);
}

TEST(SmartTextFactory, MakesASmartTextByItsClassName) {
    SceneRig rig;
    // Registration is explicit, so the factory must not know the name until registerClass has run.
    EXPECT_FALSE(engine::ObjectFactory::getInstance().isRegistered("SmartText"));
    SmartText::registerClass();
    engine::Ref* made = engine::ObjectFactory::getInstance().createObject("SmartText");
    // Fatal, because the static_cast below is valid only for a SmartText.
    ASSERT_NE(dynamic_cast<SmartText*>(made), nullptr);
    EXPECT_EQ(static_cast<SmartText*>(made)->getString(), "");
}

} // namespace

TEST_F(SmartTextTest, ATextOfNoNaturalWidthKeepsAFiniteScale) {
    for (const engine::Size size : {engine::Size{200, 50}, engine::Size{0, 50}, engine::Size{0, 0}}) {
        text->setString("");
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(size);
        rig.step();
        const engine::Node* label = text->getVirtualRenderer();
        EXPECT_TRUE(std::isfinite(label->getScaleX()) && std::isfinite(label->getScaleY()))
            << size.width << " x " << size.height << ": " << label->getScaleX() << ", " << label->getScaleY();
        EXPECT_EQ(text->getAutoRenderSize().width, 0.0f);
    }
}
