/*
 * Checks the path from a font name in the game to the glyphs on screen. Names go through the
 * FontResolver to a file and face index, the FontLibrary opens that face, TextMetrics measures
 * with it and the renderer draws with it. The tests compare these stages with each other, with the
 * fonts installed on the machine and with rendered pixels. configureResources has to run before a
 * name is resolved, since it sets the faces from the manifest; the text language can then change
 * the choice.
 */
#include "DisplayHost.h"

#include "desktop/Launch.h"
#include "engine/core/TextLanguage.h"
#include "engine/core/TextMetrics.h"
#include "engine/text/FontResolver.h"

#include <SDL_ttf.h>

#include <filesystem>

namespace {

// The face a font name ends at once the manifest's stand-ins are set, as the player sets them.
struct FontsFixture : ::testing::Test {
    // The display member is built before this body runs, so its host can be configured here.
    // EXPECT is used because the fatal ASSERT macros cannot return from a constructor; the tests
    // check display.ok() themselves.
    FontsFixture() {
        PlayerOptions options;
        options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
        std::string error;
        EXPECT_TRUE(configureResources(options, display.host(), error)) << error;
    }
    DisplayHost display{{64, 64}};
};

// Whether the face draws a code point (UTF-32).
bool provides(engine::FontLibrary& fonts, const std::string& fontName, Uint32 codePoint) {
    TTF_Font* font = fonts.font(fontName, 20);
    // TTF_GlyphIsProvided32 gives a glyph index, or 0 where the face has no such glyph. A font
    // that cannot be opened counts as not providing it.
    return font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

} // namespace

TEST_F(FontsFixture, GameFontNamesReachInstalledFacesForTheirLanguages) {
    ASSERT_TRUE(display.ok());
    engine::FontResolver& resolver = display.host().fonts().resolver();
    const engine::FontFace japanese = engine::FontResolver::findInstalled("Noto Sans CJK JP");
    const engine::FontFace chinese = engine::FontResolver::findInstalled("Noto Sans CJK SC");
    ASSERT_FALSE(japanese.empty()) << "fonts-noto-cjk is not installed";
    EXPECT_EQ(resolver.resolve("fonts/HiraProW3.otf").file, japanese.file);
    // The language faces share one collection file, so the file alone does not tell them apart;
    // the index picks the face.
    EXPECT_EQ(resolver.resolve("fonts/HiraProW3.otf").index, japanese.index);
    EXPECT_EQ(resolver.resolve("fonts/chinese.otf").index, chinese.index);
    EXPECT_NE(japanese.index, chinese.index) << "one collection, different faces";

    engine::FontLibrary& fonts = display.host().fonts();
    EXPECT_TRUE(provides(fonts, "fonts/HiraProW3.otf", U'あ'));
    EXPECT_TRUE(provides(fonts, "fonts/HiraProW3.otf", U'K'));
    EXPECT_TRUE(provides(fonts, "fonts/chinese.otf", U'汉'));
    // The traditional form is asked of the simplified face too: it covers both characters and
    // differs in how shared ones are drawn.
    EXPECT_TRUE(provides(fonts, "fonts/chinese.otf", U'漢'));
    EXPECT_TRUE(provides(fonts, "fonts/HelveticaNeue.ttf", U'9'));
    EXPECT_FALSE(resolver.resolve("fonts/unknown.ttf").empty()) << "unknown names get the default face";
}

TEST_F(FontsFixture, TheRealMetricMeasuresWhatTheFontsDraw) {
    ASSERT_TRUE(display.ok());
    const engine::TextMetrics& metrics = engine::TextMetrics::current();
    const float narrow = metrics.lineWidth("iiii", "fonts/HelveticaNeue.ttf", 20);
    const float wide = metrics.lineWidth("WWWW", "fonts/HelveticaNeue.ttf", 20);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow * 2) << "a real metric, not a fixed advance";
    // Twice the size should give twice the width. Hinting and rounding keep it from being exact,
    // so a tenth of the width at size 20 is allowed, which is 5% of the expected value.
    EXPECT_NEAR(metrics.lineWidth("WWWW", "fonts/HelveticaNeue.ttf", 40), wide * 2, wide * 0.1f);
    const float kana = metrics.lineWidth("こんにちは", "fonts/HiraProW3.otf", 20);
    // A full-width character is as wide as the font size, so the line should be about 5 * 20 =
    // 100.
    EXPECT_NEAR(kana, 5 * 20, 5) << "five full-width characters";
    EXPECT_GT(metrics.lineHeight("fonts/HiraProW3.otf", 20), 20);
    EXPECT_EQ(metrics.lineWidth("", "fonts/HiraProW3.otf", 20), 0);

    // The drawn line covers the width the metric gives it.
    const float measured = metrics.lineWidth("WW", "fonts/HelveticaNeue.ttf", 16);
    // The draw list is built by hand, without a scene, so the measured width is the one given to
    // the renderer and nothing else is in the picture.
    engine::DrawList list;
    engine::DrawCommand& text = list.add(engine::DrawKind::Text);
    text.text = "WW";
    text.fontFile = "fonts/HelveticaNeue.ttf";
    text.fontSize = 16;
    text.quad = {0, 10, measured, metrics.lineHeight("fonts/HelveticaNeue.ttf", 16)};
    text.color = {255, 255, 255, 255};
    // The view has the size of the 64 x 64 frame, so the measured width can be compared directly
    // with pixel columns.
    const engine::GLView view("test", {64, 64});
    display.host().renderer().render(list, view);
    const auto pixels = display.pixels();
    // Both start outside the frame: if nothing is drawn, leftmost stays 64 and the check against 2
    // fails.
    int leftmost = 64;
    int rightmost = -1;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Text is white, so one channel is enough. Faint antialiased edges fall below the
            // threshold, which is one reason for the tolerance further down.
            if (display.pixel(pixels, x, y).r > 128) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_LE(leftmost, 2);
    // The rightmost column is an index counted from 0, so one is added to get a width.
    EXPECT_NEAR(rightmost + 1, measured, 3);
}

// Traditional Chinese shares the name "fonts/chinese.otf" with simplified Chinese but not its glyph
// shapes: the face follows the language of the texts, and a line drawn before a switch is not reused.
TEST_F(FontsFixture, TraditionalChineseTextsGetTheTraditionalFace) {
    ASSERT_TRUE(display.ok());
    engine::FontResolver& resolver = display.host().fonts().resolver();
    const engine::FontFace traditional = engine::FontResolver::findInstalled("Noto Sans CJK TC");
    const engine::FontFace simplified = engine::FontResolver::findInstalled("Noto Sans CJK SC");
    const engine::FontFace japanese = engine::FontResolver::findInstalled("Noto Sans CJK JP");
    // If both names led to the same face, the cases below could not tell a right choice from a
    // wrong one.
    ASSERT_NE(traditional.index, simplified.index) << "fonts-noto-cjk holds both faces";
    const struct {
        const char* language;
        // Japanese texts and an unset language get the simplified face, so traditional is the one
        // exception among these cases.
        const engine::FontFace& chinese;
    } cases[] = {{"zh-Hant", traditional}, {"zh-Hans", simplified}, {"ja", simplified}, {"", simplified}};
    for (const auto& c : cases) {
        engine::TextLanguage::set(c.language);
        EXPECT_EQ(resolver.resolve("fonts/chinese.otf").file, c.chinese.file) << c.language;
        EXPECT_EQ(resolver.resolve("fonts/chinese.otf").index, c.chinese.index) << c.language;
        // The Japanese font name must keep its face whatever the language is.
        EXPECT_EQ(resolver.resolve("fonts/HiraProW3.otf").index, japanese.index) << c.language;
    }

    // 骨 is drawn differently in the two scripts.
    auto draw = [&](const char* language) {
        // The language is set before the render because the face is chosen from it; the draw
        // command itself is the same each time.
        engine::TextLanguage::set(language);
        engine::DrawList list;
        engine::DrawCommand& text = list.add(engine::DrawKind::Text);
        text.text = "骨";
        text.fontFile = "fonts/chinese.otf";
        text.fontSize = 48;
        text.quad = {0, 0, 60, 60};
        text.color = {255, 255, 255, 255};
        const engine::GLView view("test", {64, 64});
        display.host().renderer().render(list, view);
        return display.pixels();
    };
    const auto hans = draw("zh-Hans");
    const auto hant = draw("zh-Hant");
    EXPECT_NE(hans, hant);
    // The third drawing repeats the first after a switch. Equal pixels show that the line drawn
    // for zh-Hant was not reused, and that a difference between the scripts is not chance.
    EXPECT_EQ(draw("zh-Hans"), hans);
}

// A real font file dropped in under an --assets root is used instead of the stand-in: here an
// OpenType (CFF) face from fonts-cantarell as "fonts/HiraProW3.otf".
TEST(ShippedFontTest, AnOtfFileUnderAnAssetsRootReplacesTheStandIn) {
    const std::string source = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
    ASSERT_TRUE(std::filesystem::exists(source)) << "fonts-cantarell is not installed";
    DisplayHost display{{64, 64}};
    ASSERT_TRUE(display.ok());
    // The root lies in the host's temporary directory, so it is removed together with it. The font
    // is copied in before the resources are configured.
    const std::string root = display.tempDir() + "real-assets";
    std::filesystem::create_directories(root + "/fonts");
    std::filesystem::copy_file(source, root + "/fonts/HiraProW3.otf");
    PlayerOptions options;
    options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
    options.assetRoots = {root};
    std::string error;
    ASSERT_TRUE(configureResources(options, display.host(), error)) << error;

    engine::FontResolver& resolver = display.host().fonts().resolver();
    // Comparing as paths ignores doubled separators, which a plain string comparison would count
    // as a difference.
    EXPECT_EQ(std::filesystem::path(resolver.resolve("fonts/HiraProW3.otf").file),
              std::filesystem::path(root + "/fonts/HiraProW3.otf"));
    EXPECT_NE(resolver.resolve("fonts/chinese.otf").file, resolver.resolve("fonts/HiraProW3.otf").file)
        << "the other names keep their stand-ins";

    // Lines are measured and drawn with the dropped-in face.
    TTF_Font* cantarell = TTF_OpenFont(source.c_str(), 20);
    ASSERT_NE(cantarell, nullptr) << TTF_GetError();
    int width = 0;
    int height = 0;
    ASSERT_EQ(TTF_SizeUTF8(cantarell, "Kobaru", &width, &height), 0);
    TTF_CloseFont(cantarell);
    EXPECT_NEAR(engine::TextMetrics::current().lineWidth("Kobaru", "fonts/HiraProW3.otf", 20), width, 1);
    // This font is borrowed from the library and is not closed here, unlike the one opened above.
    TTF_Font* used = display.host().fonts().font("fonts/HiraProW3.otf", 20);
    ASSERT_NE(used, nullptr);
    // The family name is read from the open face, so it shows which font is in use even if another
    // one had a similar width.
    EXPECT_STREQ(TTF_FontFaceFamilyName(used), "Cantarell");
}
