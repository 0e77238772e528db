#include "engine/text/TextLine.h"
#include "engine/core/ProcessState.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/SdlSystem.h"
#include "engine/desktop/TtfTextMetrics.h"
#include "engine/text/FreeTypeFonts.h"
#include "engine/text/FreeTypeTextMetrics.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A null standIn leaves the name unset in both resolvers, so each has to fall back by itself and
// the results must still match.
struct Face {
    const char* fontName;
    const char* standIn;
};

// A Latin face with kerning, a CJK collection, and the default face for a name nobody set.
constexpr Face kFaces[] = {{"fonts/HelveticaNeue.ttf", "DejaVu Sans"},
                           {"fonts/HiraProW3.otf", "Noto Sans CJK JP"},
                           {"fonts/unknown.ttf", nullptr}};
constexpr int kSizes[] = {9, 17, 24, 41};
constexpr const char* kTexts[] = {
    "Hello, World", "AVAST! To Wa.", "12,345 pts", "こんにちは、世界。", "ゲームを続ける", " ", "fi ffl Ω"};

// The glyph source of the phone against SDL_ttf, which draws the desktop's text: both must measure
// the same lines (labels break and align alike) and draw the same ink.
class TextLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::reset();
        sdl_ = std::make_unique<engine::SdlSystem>(engine::SdlSystem::Mode::Headless);
        ASSERT_TRUE(sdl_->ok()) << sdl_->error();
        for (const Face& face : kFaces) {
            if (face.standIn != nullptr) {
                desktop_.resolver().setStandIn(face.fontName, face.standIn);
                phone_.resolver().setStandIn(face.fontName, face.standIn);
            }
        }
    }

    void TearDown() override { engine::ProcessState::reset(); }

    // Declared before the fonts, so it is destroyed after them and SDL is still up while
    // FontLibrary goes.
    std::unique_ptr<engine::SdlSystem> sdl_;
    engine::FontLibrary desktop_;
    engine::FreeTypeFonts phone_;
};

TEST_F(TextLineTest, MeasuresEveryLineAsTheDesktopDoes) {
    const engine::TtfTextMetrics desktop(desktop_);
    const engine::FreeTypeTextMetrics phone(phone_);
    for (const Face& face : kFaces) {
        // 23.6 is there to check that both sides treat a fractional size alike; the drawing test
        // uses whole sizes only.
        for (const float size : {9.0f, 17.0f, 23.6f, 41.0f}) {
            EXPECT_FLOAT_EQ(phone.lineHeight(face.fontName, size), desktop.lineHeight(face.fontName, size))
                << face.fontName << " at " << size;
            for (const char* text : kTexts) {
                EXPECT_FLOAT_EQ(phone.lineWidth(text, face.fontName, size),
                                desktop.lineWidth(text, face.fontName, size))
                    << face.fontName << " at " << size << ": \"" << text << "\"";
            }
        }
    }
}

TEST_F(TextLineTest, DrawsTheInkTheDesktopDraws) {
    for (const Face& face : kFaces) {
        for (const int size : kSizes) {
            TTF_Font* ttf = desktop_.font(face.fontName, size);
            const engine::SizedFont* font = phone_.font(face.fontName, size);
            ASSERT_NE(ttf, nullptr);
            ASSERT_NE(font, nullptr);
            for (const char* text : kTexts) {
                SCOPED_TRACE(std::string(face.fontName) + " at " + std::to_string(size) + ": \"" + text + "\"");
                const engine::TextLine::Bitmap line = engine::TextLine::render(*font, text);
                // Opaque white, so the alpha of the surface is the plain glyph coverage and can be
                // compared with the coverage bytes of the line.
                SDL_Surface* drawn = TTF_RenderUTF8_Blended(ttf, text, SDL_Color{255, 255, 255, 255});
                ASSERT_NE(drawn, nullptr) << TTF_GetError();
                // RGBA32 fixes the byte order in memory whatever the machine's endianness, which
                // is why alpha can be read at x * 4 + 3.
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(drawn);
                // The sizes must match before the loop runs, since it uses the surface's width and
                // height to index the line's coverage.
                ASSERT_EQ(line.width, rgba->w);
                ASSERT_EQ(line.height, rgba->h);
                // SDL_ttf merges overlapping glyphs by OR-ing their coverage bits, this source by
                // covering one with the other: the few pixels where glyphs touch may differ.
                int worst = 0;
                int overlaps = 0;
                for (int y = 0; y < rgba->h; ++y) {
                    // Surface rows are pitch bytes apart, which can be more than four times the
                    // width, while the coverage rows are packed at exactly line.width.
                    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                    for (int x = 0; x < rgba->w; ++x) {
                        const int alpha = row[x * 4 + 3];
                        const int off = std::abs(alpha - int{line.coverage[y * line.width + x]});
                        worst = std::max(worst, off);
                        // A difference of 1 is let through as rounding: 200 against 199 does not
                        // count, 200 against 198 does. Up to six pixels may count, none of them
                        // off by more than 64.
                        overlaps += off > 1 ? 1 : 0;
                    }
                }
                SDL_FreeSurface(rgba);
                EXPECT_LE(overlaps, 6);
                EXPECT_LE(worst, 64);
            }
        }
    }
}

TEST_F(TextLineTest, AnEmptyLineOrAMissingFontDrawsNothing) {
    const engine::SizedFont* font = phone_.font("fonts/HelveticaNeue.ttf", 20);
    ASSERT_NE(font, nullptr);
    // An empty string must give an empty bitmap and zero width, not an error.
    EXPECT_EQ(engine::TextLine::render(*font, "").coverage.size(), 0u);
    EXPECT_EQ(engine::TextLine::measure(*font, "").width, 0);

    phone_.resolver().setStandIn("fonts/none.ttf", "a family nobody installed");
    const engine::FreeTypeTextMetrics phone(phone_);
    // fontconfig answers any pattern with its best face, so only a face that cannot open falls back.
    EXPECT_GT(phone.lineWidth("abc", "fonts/none.ttf", 20), 0.0f);
}

} // namespace
