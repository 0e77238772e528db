#include "EglPbuffer.h"
#include "SoftwareReference.h"

#include "engine/core/GLView.h"
#include "engine/core/ProcessState.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/text/FreeTypeFonts.h"

#include <gtest/gtest.h>

#include <functional>

using engine::AffineTransform;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 64;
constexpr const char* kLatin = "fonts/HelveticaNeue.ttf";
constexpr const char* kJapanese = "fonts/HiraProW3.otf";

// Returns the command just added, so a case can change its colour, clip or mask flag in place; the
// cases finish with the reference before adding another command. The quad is sized from the font
// size and not from the measured text: size 16 gives 96 by 19.2.
DrawCommand& text(DrawList& list, const char* line, const char* font, float size, AffineTransform transform) {
    DrawCommand& command = list.add(DrawKind::Text);
    command.text = line;
    command.fontFile = font;
    command.fontSize = size;
    command.quad = {0, 0, size * 6, size * 1.2f};
    command.transform = transform;
    command.color = {255, 255, 255, 255};
    return command;
}

// Labels on OpenGL ES 2 against the desktop's software renderer, both with the same faces.
class GlesTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::reset();
        std::string why;
        egl_ = EglPbuffer::create(kWidth, kHeight, why);
        // A machine without OpenGL ES 2 skips the test instead of failing it. The skip leaves
        // SetUp with renderer_ and reference_ still null, and TearDown runs all the same, which is
        // fine because resetting a null pointer does nothing.
        if (egl_ == nullptr) {
            GTEST_SKIP() << "OpenGL ES 2 is not available here: " << why;
        }
        reference_ = SoftwareReference::create(kWidth, kHeight, why);
        ASSERT_NE(reference_, nullptr) << why;
        for (const auto& [name, family] :
             {std::pair{kLatin, "DejaVu Sans"}, std::pair{kJapanese, "Noto Sans CJK JP"}}) {
            fonts_.resolver().setStandIn(name, family);
            reference_->fonts().resolver().setStandIn(name, family);
        }
        renderer_ = std::make_unique<engine::GlesRenderer>(&fonts_);
    }

    // The renderer goes first, while the context it drew in still exists; the context follows
    // later.
    void TearDown() override {
        renderer_.reset();
        reference_.reset();
        egl_.reset();
        engine::ProcessState::reset();
    }

    // readPixels is static and gets only the size, so it depends on the GL context that is current
    // and must follow the render directly.
    std::vector<uint8_t> drawGles(const DrawList& list) {
        renderer_->render(list, view_);
        return engine::GlesRenderer::readPixels(kWidth, kHeight);
    }

    std::unique_ptr<EglPbuffer> egl_;
    std::unique_ptr<SoftwareReference> reference_;
    engine::FreeTypeFonts fonts_;
    std::unique_ptr<engine::GlesRenderer> renderer_;
    engine::GLView view_{"test", {kWidth, kHeight}};
};

TEST_F(GlesTextTest, LabelsDrawAsOnTheSoftwareRenderer) {
    struct Case {
        const char* name;
        std::function<void(DrawList&)> build;
        // Largest channel difference that still counts as equal; allowedOff is how many pixels may
        // exceed it.
        int tolerance;
        size_t allowedOff;
    };
    const Case cases[] = {
        {"Latin and Japanese, tinted, half transparent",
         [](DrawList& list) {
             text(list, "Best 2048", kLatin, 16, AffineTransform::translation(4, 40)).color = {255, 220, 0, 255};
             text(list, "ゲームを続ける", kJapanese, 14, AffineTransform::translation(4, 20));
             text(list, "x3", kLatin, 20, AffineTransform::translation(120, 4)).color = {0, 255, 255, 128};
         },
         3, 0},
        {"scaled by its node (a pressed button)",
         [](DrawList& list) {
             // The font size stays 12 and the transform alone enlarges the text, to about 30.
             text(list, "Play", kLatin, 12,
                  AffineTransform::translation(10, 10) * AffineTransform::scaling(2.5f, 2.5f));
         },
         3, 0},
        {"turned",
         [](DrawList& list) {
             text(list, "Tilted", kLatin, 18,
                  AffineTransform::translation(60, 30) * AffineTransform::rotationClockwise(20));
         },
         // The software renderer samples a turned line at the nearest texel, GL between texels: the
         // glyphs' antialiased edges differ everywhere, by up to half their ink; a misplaced or
         // wrongly turned line would differ by its whole ink over hundreds of pixels.
         128, 60},
        {"clipped to a rectangle",
         [](DrawList& list) {
             DrawCommand& command = text(list, "Scrolled away", kLatin, 18, AffineTransform::translation(4, 20));
             command.clipped = true;
             command.clipRect = {20, 24, 70, 10};
         },
         3, 0},
        {"a text mask with an alpha threshold",
         [](DrawList& list) {
             // The order of commands carries the meaning: open the stencil, draw the text into it
             // as a mask, switch to clipped drawing, fill, close. The fill covers the whole
             // surface, so letter shapes in the result can come only from the mask.
             DrawCommand& begin = list.add(DrawKind::BeginStencil);
             begin.stencilDepth = 1;
             begin.alphaThreshold = 0.5f;
             DrawCommand& mask = text(list, "MASK", kLatin, 30, AffineTransform::translation(8, 12));
             mask.stencilMask = true;
             list.add(DrawKind::BeginClipped).stencilDepth = 1;
             DrawCommand& fill = list.add(DrawKind::Quad);
             fill.quad = {0, 0, kWidth, kHeight};
             fill.color = {255, 80, 0, 255};
             fill.stencilDepth = 1;
             list.add(DrawKind::EndStencil).stencilDepth = 1;
         },
         3, 0},
    };
    for (const Case& c : cases) {
        DrawList list;
        c.build(list);
        const auto gles = drawGles(list);
        const auto software = reference_->render(list, view_);
        const PictureDifference difference = compareRgb(gles, software, kWidth, c.tolerance);
        EXPECT_LE(difference.pixelsOff, c.allowedOff)
            << c.name << ": first at (" << difference.firstX << ", " << difference.firstY << "), worst channel "
            << difference.worstChannel;
        // Two blank pictures would also agree, so the GL picture is compared with all zeros too:
        // more than 20 pixels must have a channel above 40.
        EXPECT_GT(compareRgb(gles, std::vector<uint8_t>(gles.size(), 0), kWidth, 40).pixelsOff, 20u)
            << c.name << ": the text is there";
        EXPECT_GT(renderer_->drawnCount(), 0u) << c.name;
    }
}

TEST_F(GlesTextTest, TextComesBackAfterALostContext) {
    DrawList list;
    text(list, "Again", kLatin, 24, AffineTransform::translation(8, 16));
    const auto before = drawGles(list);
    // The renderer hears of the loss once the new context is in place. The same list must then
    // give the same colours exactly, hence the tolerance of 0.
    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    const auto after = drawGles(list);
    EXPECT_EQ(compareRgb(before, after, kWidth, 0).pixelsOff, 0u);
    EXPECT_GT(compareRgb(after, std::vector<uint8_t>(after.size(), 0), kWidth, 40).pixelsOff, 20u);
}

TEST_F(GlesTextTest, WithoutFontsTextIsSkippedAndTheRestDrawn) {
    // Built without a font source, but drawing in the fixture's context. The text command must end
    // up in the culled count and not stop the quad after it.
    engine::GlesRenderer bare;
    DrawList list;
    text(list, "Nothing", kLatin, 24, AffineTransform::translation(8, 16));
    DrawCommand& quad = list.add(DrawKind::Quad);
    quad.quad = {0, 0, 8, 8};
    quad.color = {255, 0, 0, 255};
    bare.render(list, view_);
    EXPECT_EQ(bare.drawnCount(), 1u);
    EXPECT_EQ(bare.culledCount(), 1u);
}

} // namespace
