/*
 * Draws SmartTexts into a small frame and counts pixels by colour to see whether effects and
 * coloured spans reach the screen. The fixture places one text in the middle, records it into a
 * draw list, passes the list to the renderer and reads the frame back. Most checks ask for a
 * minimum count, since the exact coverage depends on how the font is rasterised; a count of zero
 * is asked for where a colour must be absent.
 */
#include "DisplayHost.h"

#include "ui/SmartText.h"

#include "engine/core/DrawContext.h"
#include "engine/core/GLView.h"
#include "engine/text/FontResolver.h"

#include <functional>
#include <string>

namespace {

// The centre of the frame is (100, 40), and the span test measures its dividing column from there.
constexpr int kWidth = 200;
constexpr int kHeight = 80;

// SmartTexts drawn through the SDL renderer at scale 1 onto black, in a TrueType face (glow needs one).
class TextEffectsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok());
        font = engine::FontResolver::findInstalled("DejaVu Sans:bold").file;
        // A fatal failure in SetUp keeps the test body from running, so no text is made from an
        // empty font path.
        ASSERT_FALSE(font.empty()) << "fonts-dejavu-core is not installed";
    }

    SmartText* make(const std::string& markup) {
        SmartText* text = SmartText::create(markup, font, 40);
        text->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        // The text has no parent to hold it, so the fixture does. There is one slot: a second make
        // lets go of the first text.
        keep = text;
        return text;
    }

    std::vector<uint8_t> render(SmartText& text) {
        engine::DrawList list;
        engine::DrawContext context(list);
        text.visit(context, engine::AffineTransform(), true, engine::Inherited{});
        display.host().renderer().render(list, view);
        return display.pixels();
    }

    // Pixels that match, over the whole frame.
    int count(const std::vector<uint8_t>& pixels, const std::function<bool(const DisplayHost::Rgba&)>& match) {
        int found = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                found += match(display.pixel(pixels, x, y)) ? 1 : 0;
            }
        }
        return found;
    }

    DisplayHost display{{kWidth, kHeight}};
    engine::GLView view{"test", {kWidth, kHeight}};
    std::string font;
    engine::RefPtr<SmartText> keep;
};

// White fails on its red and green, while a half-covered blue edge on black, about (0, 0, 128),
// still counts.
bool isBlue(const DisplayHost::Rgba& p) {
    return p.b > 100 && p.r < 60 && p.g < 60;
}

} // namespace

// White glyphs on black; each effect adds pixels of its own colour around (or beside) them.
TEST_F(TextEffectsDisplayTest, OutlineShadowAndGlowDrawAroundTheGlyphs) {
    SmartText* text = make("Hi");
    // The plain text is the baseline: it has white and no blue, so blue found later must come from
    // an effect.
    const auto plain = render(*text);
    ASSERT_GT(count(plain, [](const auto& p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 100);
    EXPECT_EQ(count(plain, isBlue), 0);

    struct Case {
        const char* name;
        std::function<void(SmartText&)> enable;
    };
    const Case cases[] = {
        {"outline",
         [](SmartText& t) {
             t.enableOutline({0, 0, 255, 255}, 3);
         }},
        {"shadow",
         [](SmartText& t) {
             t.enableShadow({0, 0, 255, 255}, {4, -4}, 0);
         }},
        {"blurred shadow",
         [](SmartText& t) {
             t.enableShadow({0, 0, 255, 255}, {4, -4}, 3);
         }},
        {"glow",
         [](SmartText& t) {
             t.enableGlow({0, 0, 255, 255});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text serves all cases; without this, blue left by the outline could satisfy the
        // shadow's check.
        text->disableEffect();
        c.enable(*text);
        const auto drawn = render(*text);
        EXPECT_GT(count(drawn, isBlue), 40) << "blue pixels beside the white glyphs";
        EXPECT_GT(count(drawn, [](const auto& p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 50)
            << "the glyphs stay on top";
    }
}

TEST_F(TextEffectsDisplayTest, ANamedSpanIsDrawnInItsColour) {
    // "II" then a red "WW": the left half of the ink is white, the right half red.
    SmartText* text = make("II{tag=\"r\"}WW{/tag}");
    text->setTextColor("r", {255, 0, 0});
    const auto pixels = render(*text);
    int whiteLeft = 0, redLeft = 0, whiteRight = 0, redRight = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const DisplayHost::Rgba p = display.pixel(pixels, x, y);
            const bool white = p.r > 200 && p.g > 200 && p.b > 200;
            const bool red = p.r > 200 && p.g < 60 && p.b < 60;
            // The line falls at 100 - 30 = 70, left of the centre, because the two I's are much
            // narrower than the two W's. Blended edge pixels count as neither white nor red.
            const bool left = x < kWidth / 2 - 30;
            whiteLeft += white && left;
            redLeft += red && left;
            whiteRight += white && !left;
            redRight += red && !left;
        }
    }
    EXPECT_GT(whiteLeft, 50);
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(redRight, 200);
    EXPECT_EQ(whiteRight, 0);
}
