/*
 * Draws hand-built command lists through the desktop host's SDL renderer into a small square frame
 * and compares the pixels read back. A test makes its textures from raw pixels, fills a DrawList,
 * renders it and probes single points in design coordinates with y up. The last two tests follow a
 * frame into a PNG file instead, where the report to the caller goes through the main-thread queue
 * and arrives only when that queue is run.
 */
#include "DisplayHost.h"
#include "support/DrawPatterns.h"

#include "engine/core/Director.h"
#include "engine/core/DrawList.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Texture2D.h"
#include "engine/desktop/SdlPremultipliedBlend.h"
#include "engine/desktop/SdlTexture.h"
#include "engine/desktop/SdlTextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>

using draw_patterns::blocks;
using draw_patterns::solid;
using engine::Color4B;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;

namespace {

// The frame and the design view share this side, so one design unit is one pixel and the probe
// points can be worked out straight from the quads.
constexpr int kSide = 64;

// A texture from RGBA pixels, rows from the top.
engine::RefPtr<engine::Texture2D> makeTexture(engine::DesktopHost& host, int width, int height,
                                              const std::vector<uint8_t>& rgba) {
    engine::SdlTextureLoader loader(host.canvas().renderer());
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba = rgba;
    auto loaded = loader.loadImage(image);
    EXPECT_TRUE(loaded.has_value());
    // The loader is gone after this call; the handle it made is moved into the texture, which
    // takes its size from what was loaded.
    return engine::RefPtr<engine::Texture2D>(
        engine::Texture2D::create("test", loaded->pixelsWide, loaded->pixelsHigh, std::move(loaded->handle)));
}

class SdlRendererTest : public ::testing::Test {
protected:
    SdlRendererTest() : display_({kSide, kSide}), view_("test", {kSide, kSide}) {}

    std::vector<uint8_t> render(const DrawList& list) {
        display_.host().renderer().render(list, view_);
        return display_.pixels();
    }
    // Design y is up: row 0 of the pixels is the top of the frame.
    DisplayHost::Rgba at(const std::vector<uint8_t>& rgba, int x, int yUp) const {
        // yUp 0 reads row 63 and yUp 63 reads row 0; without the - 1 the lowest row would fall
        // outside the frame.
        return display_.pixel(rgba, x, kSide - 1 - yUp);
    }

    // As a fixture member the host outlives the texture references in a test body, which are
    // locals and released before the fixture is destroyed.
    DisplayHost display_;
    engine::GLView view_;
};

// Blending and filtering in 8 bits may round differently between renderers, so each channel may be
// off by 2. Alpha is not compared.
void expectColor(DisplayHost::Rgba actual, Color4B expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 2) << where;
    EXPECT_NEAR(actual.g, expected.g, 2) << where;
    EXPECT_NEAR(actual.b, expected.b, 2) << where;
}

constexpr Color4B BLACK{0, 0, 0, 255};
constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B GREEN{0, 255, 0, 255};
constexpr Color4B BLUE{0, 0, 255, 255};

} // namespace

TEST_F(SdlRendererTest, SolidAndTintedQuadsLandWhereTheTransformPutsThem) {
    ASSERT_TRUE(display_.ok());
    // 2 x 2 pixels of 4 bytes, all 255: opaque white, so a tint comes out as exactly its own
    // colour.
    const auto white = makeTexture(display_.host(), 2, 2, std::vector<uint8_t>(16, 255));
    DrawList list;
    solid(list, {0, 0, 16, 16}, RED);
    DrawCommand& tinted = list.add(DrawKind::Quad);
    tinted.texture = white.get();
    tinted.textureRect = {0, 0, 2, 2};
    tinted.quad = {0, 0, 2, 2};
    // The right-hand factor applies first: the 2 x 2 quad grows to 16 x 16 and is then moved to
    // 40..56 on both axes. In the other order the offset would be scaled too, to 320, outside the
    // frame. The probes at 47 and 39 lie inside and one pixel left of it.
    tinted.transform = engine::AffineTransform::translation(40, 40) * engine::AffineTransform::scaling(8, 8);
    tinted.color = BLUE;
    solid(list, {0, 48, 16, 16}, {0, 255, 0, 128});

    const auto pixels = render(list);
    expectColor(at(pixels, 8, 8), RED, "solid quad");
    expectColor(at(pixels, 32, 8), BLACK, "beside it");
    expectColor(at(pixels, 47, 47), BLUE, "scaled, tinted texture");
    expectColor(at(pixels, 39, 47), BLACK, "left of it");
    expectColor(at(pixels, 8, 56), {0, 128, 0, 255}, "half-transparent green over black");
}

// A scaled picture reaching past the frame's edges is cut to what the frame shows and keeps its
// place and scale, mirrored or not: red where the left (or top) half lands, blue where the other does.
TEST_F(SdlRendererTest, AScaledPicturePastTheFramesEdgeKeepsItsPlace) {
    ASSERT_TRUE(display_.ok());
    const auto across = makeTexture(display_.host(), 16, 16, blocks(16, 16, true));
    const auto down = makeTexture(display_.host(), 16, 16, blocks(16, 16, false));
    struct Case {
        const char* name;
        // Borrowed: across and down hold the references and live until the test ends.
        const engine::Texture2D* texture;
        engine::AffineTransform transform;
        std::vector<std::pair<std::array<int, 2>, Color4B>> expected; // x, y up
    };
    using engine::AffineTransform;
    const Case cases[] = {
        // 96 px wide from x = -40: red up to x = 8, blue to 56, then nothing.
        {"past the left edge",
         across.get(),
         AffineTransform::translation(-40, 0) * AffineTransform::scaling(6, 4),
         {{{2, 30}, RED}, {{14, 30}, BLUE}, {{50, 30}, BLUE}, {{60, 30}, BLACK}}},
        // Mirrored, from x = -24 to 72: blue up to x = 24, red past the right edge.
        {"mirrored past both edges",
         across.get(),
         AffineTransform::translation(72, 0) * AffineTransform::scaling(-6, 4),
         {{{2, 30}, BLUE}, {{18, 30}, BLUE}, {{30, 30}, RED}, {{62, 30}, RED}}},
        // 96 px high from y = -40 (y up): blue up to y = 8, red to 56.
        {"past the bottom edge",
         down.get(),
         AffineTransform::translation(0, -40) * AffineTransform::scaling(4, 6),
         {{{30, 2}, BLUE}, {{30, 14}, RED}, {{30, 50}, RED}, {{30, 60}, BLACK}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a black frame again: the black expected at 30,60 in the last case
        // lies where the case before it drew red.
        DrawList list;
        DrawCommand& picture = list.add(DrawKind::Quad);
        picture.texture = c.texture;
        picture.textureRect = {0, 0, 16, 16};
        picture.quad = {0, 0, 16, 16};
        picture.transform = c.transform;
        picture.color = {255, 255, 255, 255};
        const auto pixels = render(list);
        for (const auto& [where, colour] : c.expected) {
            expectColor(
                at(pixels, where[0], where[1]), colour,
                (std::string(c.name) + " at " + std::to_string(where[0]) + "," + std::to_string(where[1])).c_str());
        }
    }
}

// On OpenGL (KOBARU_TEST_OPENGL=1) textures hold premultiplied alpha: an edge fading into transparent
// black, filtered while scaled over white, stays white, and a half-transparent tint still halves.
// SDL's software renderer blends only straight alpha.
TEST_F(SdlRendererTest, AFilteredTransparentEdgeHasNoDarkFringe) {
    ASSERT_TRUE(display_.ok());
    // Halfway between these two pixels filtering gives colour 128 and alpha 128. Taken as
    // premultiplied over white that is 128 + 127 = 255; taken as straight alpha it would be about
    // 64 + 127 = 191, a grey fringe.
    const auto edge = makeTexture(display_.host(), 2, 1, {255, 255, 255, 255, 0, 0, 0, 0});
    const auto white = makeTexture(display_.host(), 2, 2, std::vector<uint8_t>(16, 255));
    // The question is put to a loaded texture, so one has to be made before the test can decide to
    // skip.
    if (!engine::holdsPremultipliedPixels(engine::SdlTexture::of(edge.get()))) {
        GTEST_SKIP() << "this renderer blends straight alpha";
    }
    DrawList list;
    // White covers only y 0 to 32, under the filtered edge. The faded quad sits at y 40 to 56 over
    // black, where red at alpha 128 must come out as 128 and not 255.
    solid(list, {0, 0, 64, 32}, {255, 255, 255, 255});
    DrawCommand& scaled = list.add(DrawKind::Quad);
    scaled.texture = edge.get();
    scaled.textureRect = {0, 0, 2, 1};
    scaled.quad = {0, 0, 2, 1};
    scaled.transform = engine::AffineTransform::scaling(32, 32);
    scaled.color = {255, 255, 255, 255};
    DrawCommand& faded = list.add(DrawKind::Quad);
    faded.texture = white.get();
    faded.textureRect = {0, 0, 2, 2};
    faded.quad = {0, 0, 2, 2};
    faded.transform = engine::AffineTransform::translation(0, 40) * engine::AffineTransform::scaling(8, 8);
    faded.color = {255, 0, 0, 128};

    const auto pixels = render(list);
    // The lowest value of any channel along row 16, the middle of the scaled picture, so a single
    // dark pixel anywhere in the blend is enough to fail.
    int darkest = 255;
    for (int x = 0; x < kSide; ++x) {
        const DisplayHost::Rgba pixel = at(pixels, x, 16);
        darkest = std::min({darkest, static_cast<int>(pixel.r), static_cast<int>(pixel.g), static_cast<int>(pixel.b)});
    }
    EXPECT_GE(darkest, 252) << "a dark fringe where the edge was filtered";
    expectColor(at(pixels, 8, 48), {128, 0, 0, 255}, "half-transparent red tint over black");
}

TEST_F(SdlRendererTest, RotationsAndRotatedSheetRegionsShowTheUprightPicture) {
    ASSERT_TRUE(display_.ok());
    // The picture, 16 x 8: red left half, blue right half. Stored turned 90 degrees clockwise it is
    // 8 x 16 with red on top.
    const auto upright = makeTexture(display_.host(), 16, 8, blocks(16, 8, true));
    const auto turned = makeTexture(display_.host(), 8, 16, blocks(8, 16, false));
    struct Case {
        const char* name;
        const engine::Texture2D* texture;
        bool rotatedRegion;
        float degreesClockwise;
        // The picture covers x 16 to 48 and y 24 to 40, with its halves meeting at x = 32, so 22
        // and 42 lie well inside red and blue. Turned 90 degrees clockwise its left half points
        // up, which puts red at y = 42 and blue at y = 22.
        int redX, redY, blueX, blueY;
    };
    const Case cases[] = {
        {"upright region", upright.get(), false, 0, 22, 32, 42, 32},
        {"rotated region", turned.get(), true, 0, 22, 32, 42, 32},
        {"node turned 90 clockwise", upright.get(), false, 90, 32, 42, 32, 22},
        {"rotated region, node turned", turned.get(), true, 90, 32, 42, 32, 22},
    };
    for (const Case& c : cases) {
        DrawList list;
        DrawCommand& command = list.add(DrawKind::Quad);
        command.texture = c.texture;
        // The size is that of the upright picture even for the turned texture, which is stored 8 x
        // 16; textureRotated tells the renderer to swap the sides when it reads the pixels.
        command.textureRect = {0, 0, 16, 8};
        command.textureRotated = c.rotatedRegion;
        // The picture drawn 32 x 16 around the centre.
        command.quad = {-16, -8, 32, 16};
        command.transform = engine::AffineTransform::translation(32, 32) *
                            engine::AffineTransform::rotationClockwise(c.degreesClockwise);
        const auto pixels = render(list);
        expectColor(at(pixels, c.redX, c.redY), RED, c.name);
        expectColor(at(pixels, c.blueX, c.blueY), BLUE, c.name);
    }
}

TEST_F(SdlRendererTest, RectangleClipKeepsOnlyTheClippedArea) {
    ASSERT_TRUE(display_.ok());
    DrawList list;
    DrawCommand& command = solid(list, {0, 0, kSide, kSide}, GREEN);
    // The clip spans x 0 to 32 with the right edge left out: pixel 31 is the last one drawn and 32
    // the first one black.
    command.clipped = true;
    command.clipRect = {0, 0, 32, 64};
    // This quad covers x 10 to 20 and its clip x 40 to 50, so nothing of it is left and the green
    // below must still show at 15,15.
    DrawCommand& outside = solid(list, {10, 10, 10, 10}, RED);
    outside.clipped = true;
    outside.clipRect = {40, 0, 10, 64};
    // It ends at x = -10, so it is dropped without any clip of its own.
    solid(list, {-50, 10, 40, 10}, RED);
    const auto pixels = render(list);
    expectColor(at(pixels, 31, 10), GREEN, "inside the clip");
    expectColor(at(pixels, 32, 10), BLACK, "right of the clip");
    expectColor(at(pixels, 15, 15), GREEN, "a quad outside its clip draws nothing");
    EXPECT_EQ(display_.host().renderer().drawnCount(), 1u);
    EXPECT_EQ(display_.host().renderer().culledCount(), 2u) << "outside its clip, and outside the frame";
}

TEST_F(SdlRendererTest, StencilThresholdDecidesWhichMaskPixelsCount) {
    ASSERT_TRUE(display_.ok());
    // The mask picture: transparent left half, opaque right half.
    const auto mask = makeTexture(display_.host(), 2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
    struct Case {
        float threshold;
        bool leftShows;
        bool rightShows;
    };
    // At 0.05 the pixels with alpha 0 fall below the threshold and only the right half masks. 1
    // does not mean that only opaque pixels count: it turns the test off, and the whole quad
    // masks, transparent half included.
    const Case cases[] = {{0.05f, false, true}, {1.0f, true, true}};
    for (const Case& c : cases) {
        DrawList list;
        solid(list, {0, 0, kSide, kSide}, RED);
        // The commands must come in this order: begin, the mask's own quads, BeginClipped, the
        // content, end. Content placed before BeginClipped would not yet have a finished mask to
        // be cut by.
        DrawCommand& begin = list.add(DrawKind::BeginStencil);
        begin.stencilDepth = 1;
        begin.alphaThreshold = c.threshold;
        DrawCommand& maskQuad = list.add(DrawKind::Quad);
        maskQuad.texture = mask.get();
        maskQuad.textureRect = {0, 0, 2, 1};
        // The mask covers 16 to 48 on both axes and its halves meet at x = 32, so 20 and 44 probe
        // one half each and 60,60 lies outside.
        maskQuad.quad = {16, 16, 32, 32};
        maskQuad.stencilMask = true;
        // The mask quad belongs to the level outside the stencil it builds, hence 0, while the
        // content it cuts carries depth 1.
        maskQuad.stencilDepth = 0;
        list.add(DrawKind::BeginClipped).stencilDepth = 1;
        solid(list, {0, 0, kSide, kSide}, GREEN).stencilDepth = 1;
        list.add(DrawKind::EndStencil).stencilDepth = 1;
        // Drawn outside the mask's area and after its end, this shows only if the clipping has
        // really been switched off again.
        solid(list, {0, 0, 8, 8}, BLUE);

        const auto pixels = render(list);
        const std::string name = "threshold " + std::to_string(c.threshold);
        expectColor(at(pixels, 20, 32), c.leftShows ? GREEN : RED, (name + ", left half of the mask").c_str());
        expectColor(at(pixels, 44, 32), c.rightShows ? GREEN : RED, (name + ", right half").c_str());
        expectColor(at(pixels, 60, 60), RED, (name + ", outside the mask").c_str());
        expectColor(at(pixels, 4, 4), BLUE, (name + ", after the mask ends").c_str());
    }
}

TEST_F(SdlRendererTest, StatisticsShowInTheLowerLeftCornerOnlyWhenAsked) {
    ASSERT_TRUE(display_.ok());
    const DrawList empty;
    // Counts pixels, stepping 4 bytes at a time. Over a black frame the red channel alone tells
    // whether something bright was drawn.
    const auto lit = [](const std::vector<uint8_t>& rgba) {
        size_t count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            count += rgba[i] > 64 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(lit(render(empty)), 0u);
    display_.host().renderer().setShowStats(true);
    render(empty);
    const auto shown = render(empty);
    EXPECT_GT(lit(shown), 20u);
    EXPECT_EQ(at(shown, 60, 60).r, 0) << "the top stays clear";
    display_.host().renderer().setShowStats(false);
    EXPECT_EQ(lit(render(empty)), 0u);
}

TEST_F(SdlRendererTest, TheSameListGivesTheSameBytes) {
    ASSERT_TRUE(display_.ok());
    DrawList list;
    // A turned, translucent quad and a text bring blending, slanted edges and glyphs into the
    // comparison, which is exact and has no tolerance. Anything the first frame left behind that
    // changed the second would show up here.
    DrawCommand& turned = solid(list, {-20, -10, 40, 20}, {200, 120, 40, 200});
    turned.transform = engine::AffineTransform::translation(32, 32) * engine::AffineTransform::rotationClockwise(33);
    DrawCommand& text = list.add(DrawKind::Text);
    text.text = "Kobaru";
    text.fontFile = "fonts/HelveticaNeue.ttf";
    text.fontSize = 14;
    text.quad = {2, 2, 60, 16};
    text.color = {255, 255, 255, 255};
    const auto first = render(list);
    const auto second = render(list);
    EXPECT_EQ(first, second);
}

TEST_F(SdlRendererTest, CaptureWritesThePngAndReportsOnTheMainThread) {
    ASSERT_TRUE(display_.ok());
    bool reported = false;
    std::string written;
    const std::string path = display_.tempDir() + "shot.png";
    // The request is made before the frame is drawn, and the next render fulfils it. The callback
    // writes to locals of this test, so it has to run before the test returns.
    display_.host().renderer().captureNextFrame(path, [&](bool ok, const std::string& file) {
        reported = ok;
        written = file;
    });
    DrawList list;
    solid(list, {0, 0, kSide, kSide}, RED);
    render(list);
    EXPECT_FALSE(reported) << "the completion waits for the main-thread queue";
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(reported);
    EXPECT_EQ(written, path);
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, kSide);
    EXPECT_EQ(png->h, kSide);
    Uint8 r = 0, g = 0, b = 0;
    SDL_LockSurface(png);
    SDL_GetRGB(*static_cast<const Uint32*>(png->pixels), png->format, &r, &g, &b);
    SDL_UnlockSurface(png);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    SDL_FreeSurface(png);
}

TEST_F(SdlRendererTest, TheGamesScreenCaptureWritesTheLastFrame) {
    ASSERT_TRUE(display_.ok());
    // ScreenCapture::capture is given no renderer, so the check makes sure that the director's
    // renderer is the one drawn with here.
    ASSERT_EQ(engine::Director::getInstance().getRenderer(), &display_.host().renderer());
    DrawList list;
    solid(list, {0, 0, kSide, kSide}, RED);
    render(list);
    bool ok = false;
    std::string written;
    // Asked for after the frame is drawn: no render follows before the queue runs, so the picture
    // has to come from the frame already there. The bare file name ends up in the host's temporary
    // folder, and the callback gets the full path.
    engine::ScreenCapture::capture("screenshot.png", [&](bool success, const std::string& path) {
        ok = success;
        written = path;
    });
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(ok);
    EXPECT_EQ(written, display_.tempDir() + "screenshot.png");
    SDL_Surface* png = IMG_Load(written.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, kSide);
    SDL_FreeSurface(png);
}
