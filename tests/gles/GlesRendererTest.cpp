/*
 * Draws command lists through the OpenGL ES renderer into a small pbuffer and compares the pixels
 * read back with a software rendering of the same list, or with a GL picture taken earlier in the
 * test. The fixture owns the context, both renderers and the textures, while the helpers build
 * lists that hold plain pointers to those textures. Tests of a lost context keep one order:
 * replace the context, tell the renderer, bring the textures back through their loader, then draw
 * again. Where a budget limits the work, the tests call in a bounded loop, so a reload or
 * rehearsal that never finishes fails instead of hanging.
 */
#include "EglPbuffer.h"
#include "SoftwareReference.h"
#include "support/DrawPatterns.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/GlesTexture.h"
#include "engine/gles/GlesTextureLoader.h"
#include "engine/gles/PngCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <unistd.h>

using draw_patterns::blocks;
using draw_patterns::solid;
using engine::AffineTransform;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;

namespace {

// The pbuffer, the software canvas, the view and the row width given to compareRgb all use this
// side. Many quads below spell it out as 64, so changing it here alone would leave them covering
// the wrong area.
constexpr int kSide = 64;

// Opaque white, with alpha rising from left (0) to right (255).
std::vector<uint8_t> alphaRamp(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The division is by width - 1 so that the last column reaches 255, which needs a
            // width of at least 2. With width 32, column 15 gets 3825 / 31 = 123 and column 16
            // gets 4080 / 31 = 131, so half opacity falls between the two.
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(x * 255 / (width - 1))});
        }
    }
    return rgba;
}

// Adds a quad that shows the whole texture untinted. The returned reference is to the command
// inside the list, so a caller can change its colour or texture rectangle afterwards; the callers
// here do so before they add the next command. The texture is borrowed and must outlive the list's
// use.
DrawCommand& textured(DrawList& list, const engine::Texture2D* texture, Rect quad, AffineTransform transform) {
    DrawCommand& command = list.add(DrawKind::Quad);
    command.texture = texture;
    command.textureRect = {0, 0, static_cast<float>(texture->getPixelsWide()),
                           static_cast<float>(texture->getPixelsHigh())};
    command.quad = quad;
    command.transform = transform;
    command.color = {255, 255, 255, 255};
    return command;
}

class GlesRendererTest : public ::testing::Test {
protected:
    // A machine without OpenGL ES skips the test, while a software reference that cannot start
    // fails it. After a skip TearDown still runs, with reference_ and egl_ null, which reset()
    // accepts.
    void SetUp() override {
        engine::ProcessState::reset();
        std::string why;
        egl_ = EglPbuffer::create(kSide, kSide, why);
        if (egl_ == nullptr) {
            GTEST_SKIP() << "OpenGL ES 2 is not available here: " << why;
        }
        reference_ = SoftwareReference::create(kSide, kSide, why);
        ASSERT_NE(reference_, nullptr) << why;
    }

    void TearDown() override {
        // Textures and the renderer go before egl_ because GL objects can be deleted only while
        // their context is current. The process state is reset last, once nothing of this test's
        // pictures is left.
        textures_.clear();
        renderer_.reset();
        reference_.reset();
        egl_.reset();
        engine::ProcessState::reset();
    }

    // Uploads RGBA bytes, four per pixel, and returns a borrowed pointer. The reference is kept in
    // textures_, so the pointer holds until TearDown or until a test takes the entry out.
    const engine::Texture2D* texture(int width, int height, std::vector<uint8_t> rgba) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba = std::move(rgba);
        auto loaded = loader_.loadImage(image);
        EXPECT_TRUE(loaded.has_value());
        textures_.emplace_back(
            engine::Texture2D::create("test", loaded->pixelsWide, loaded->pixelsHigh, std::move(loaded->handle)));
        return textures_.back().get();
    }

    // The pixels are read straight after the render, before anything else can draw to the surface.
    std::vector<uint8_t> drawGles(const DrawList& list) {
        renderer_->render(list, view_);
        return engine::GlesRenderer::readPixels(kSide, kSide);
    }

    // The GL picture matches the software one: at most `allowedOff` pixels (edges of turned quads,
    // where the two rasterisers round differently) beyond the tolerance per channel.
    void expectSamePicture(const DrawList& list, size_t allowedOff, const char* what) {
        const auto gles = drawGles(list);
        const auto software = reference_->render(list, view_);
        // With a tolerance of 3, an allowedOff of 0 still lets each colour channel differ by up to
        // 3 in every pixel. Alpha is not compared.
        const PictureDifference difference = compareRgb(gles, software, kSide, 3);
        EXPECT_LE(difference.pixelsOff, allowedOff)
            << what << ": first at (" << difference.firstX << ", " << difference.firstY << "), worst channel "
            << difference.worstChannel;
    }

    std::unique_ptr<EglPbuffer> egl_;
    std::unique_ptr<SoftwareReference> reference_;
    // Made together with the fixture, so before SetUp creates this test's context.
    std::unique_ptr<engine::GlesRenderer> renderer_ = std::make_unique<engine::GlesRenderer>();
    engine::GlesTextureLoader loader_;
    engine::GLView view_{"test", {kSide, kSide}};
    std::vector<engine::RefPtr<engine::Texture2D>> textures_;
};

TEST_F(GlesRendererTest, DrawsWhatTheSoftwareRendererDraws) {
    // Two by two pixels of four bytes are the 16 bytes of 255: opaque white, so a tint shows as
    // exactly its own colour.
    const auto* white = texture(2, 2, std::vector<uint8_t>(16, 255));
    const auto* upright = texture(16, 8, blocks(16, 8, true));
    // The same picture stored turned 90 degrees clockwise, as a sheet keeps a rotated region.
    const auto* turned = texture(8, 16, blocks(8, 16, false));
    struct Case {
        const char* name;
        std::function<void(DrawList&)> build;
        size_t allowedOff;
    };
    const Case cases[] = {
        {"solid, tinted and scaled, half transparent",
         [&](DrawList& list) {
             solid(list, {0, 0, 16, 16}, {255, 0, 0, 255});
             textured(list, white, {0, 0, 2, 2}, AffineTransform::translation(40, 40) * AffineTransform::scaling(8, 8))
                 .color = {0, 0, 255, 255};
             solid(list, {0, 48, 16, 16}, {0, 255, 0, 128});
             textured(list, upright, {0, 0, 16, 8}, AffineTransform::translation(20, 4)).color = {255, 255, 255, 100};
         },
         0},
        {"flipped",
         [&](DrawList& list) {
             // The mirror maps x to 40 - x, so the quad covers columns 24 to 39. It also reverses
             // the winding of the corners, so a renderer that culled back faces would lose the
             // quad.
             textured(list, upright, {0, 0, 16, 8},
                      AffineTransform::translation(40, 10) * AffineTransform::scaling(-1, 1));
         },
         0},
        {"turned a quarter",
         [&](DrawList& list) {
             // The quad is centred on its origin and so turns about its own middle. After a
             // quarter turn its edges lie on whole pixels again, columns 28 to 35 and rows 24 to
             // 39, so no pixel may differ.
             textured(list, upright, {-8, -4, 16, 8},
                      AffineTransform::translation(32, 32) * AffineTransform::rotationClockwise(90));
         },
         0},
        {"turned 30 degrees",
         [&](DrawList& list) {
             // The product applies from right to left: scaled to 32 by 16, turned about the
             // centre, then moved to the middle of the surface.
             textured(list, upright, {-8, -4, 16, 8},
                      AffineTransform::translation(32, 32) * AffineTransform::rotationClockwise(30) *
                          AffineTransform::scaling(2, 2));
         },
         // Its outline and the red-blue seam, about 110 pixels, round differently; a wrong turn
         // would differ over most of its 512.
         110},
        {"rotated sheet region",
         [&](DrawList& list) {
             DrawCommand& command = textured(list, turned, {0, 0, 16, 8}, AffineTransform::translation(8, 8));
             // For a rotated region the rectangle gives the upright size, 16 by 8, although the
             // texture stores it as 8 by 16. The whole-texture rectangle set by textured()
             // therefore has to be replaced.
             command.textureRect = {0, 0, 16, 8};
             command.textureRotated = true;
         },
         0},
        // As a progress bar cuts a turned frame: its right end, then its lower half, in both renderers.
        {"parts of a rotated sheet region",
         [&](DrawList& list) {
             engine::SpriteFrame frame;
             frame.init(const_cast<engine::Texture2D*>(turned), {0, 0, 16, 8}, true, {0, 0}, {16, 8}, "turned");
             // The first part is the right end, 6 wide, drawn at row 8; the second is 16 wide and
             // goes to row 40, so the two never overlap. Each quad keeps its offset within the
             // frame: the right end starts at column 8 + 10 = 18.
             for (const Rect part : {Rect{10, 0, 6, 8}, Rect{0, 0, 16, 4}}) {
                 DrawCommand& command =
                     textured(list, turned, part, AffineTransform::translation(8, part.size.width < 16 ? 8 : 40));
                 command.textureRect = frame.getTextureRectFor(part);
                 command.textureRotated = true;
             }
         },
         0},
        {"rectangle clip",
         [&](DrawList& list) {
             DrawCommand& command = solid(list, {0, 0, 64, 64}, {0, 200, 0, 255});
             command.clipped = true;
             // The edges fall between pixels, at 10.4 and 40.4 across and 20.6 and 32.6 down. With
             // no pixel allowed off, both renderers must round them to the same columns and rows.
             command.clipRect = {10.4f, 20.6f, 30, 12};
         },
         0},
    };
    for (const Case& c : cases) {
        DrawList list;
        c.build(list);
        expectSamePicture(list, c.allowedOff, c.name);
    }
}

// A clipping node as the scene graph emits it: the mask's commands, then the clipped ones.
void clippingNode(DrawList& list, float threshold, const std::function<void(DrawList&)>& mask, uint8_t depth = 1) {
    // The caller draws the clipped content afterwards with the same stencilDepth and closes the
    // node with an EndStencil of that depth. Depth starts at 1, because the mask is given depth -
    // 1 in an unsigned byte and 0 would wrap to 255.
    DrawCommand& begin = list.add(DrawKind::BeginStencil);
    begin.stencilDepth = depth;
    begin.alphaThreshold = threshold;
    const size_t first = list.size();
    mask(list);
    // Only the commands the mask callback added are marked, found by the list's size before and
    // after. They carry the depth of the surrounding node: 0 for an outermost mask, 1 for the mask
    // of a node at depth 2. The cast is there because commands() gives read-only access.
    for (size_t i = first; i < list.size(); ++i) {
        const_cast<DrawCommand&>(list.commands()[i]).stencilMask = true;
        const_cast<DrawCommand&>(list.commands()[i]).stencilDepth = static_cast<uint8_t>(depth - 1);
    }
    list.add(DrawKind::BeginClipped).stencilDepth = depth;
}

TEST_F(GlesRendererTest, StencilClippingKeepsWhatTheSoftwareRendererKeeps) {
    const auto* ramp = texture(32, 8, alphaRamp(32, 8));
    struct Case {
        const char* name;
        float threshold;
    };
    // Threshold 1 takes every drawn pixel of the mask; below it only pixels with a greater alpha.
    const Case cases[] = {
        {"every mask pixel", 1.0f}, {"alpha above a half", 0.5f}, {"any alpha", 0.0f}, {"alpha above 0.9", 0.9f}};
    for (const Case& c : cases) {
        DrawList list;
        solid(list, {0, 0, 64, 64}, {40, 40, 40, 255});
        clippingNode(list, c.threshold, [&](DrawList& mask) {
            // The horizontal scale stays 1, so each ramp column keeps its own alpha on screen,
            // shifted by 16. Threshold 0.5 keeps ramp columns 16 to 31, which are screen columns
            // 32 to 47; 0.9 keeps only 28 to 31, where alpha is 230 or more; 0 drops just the
            // first column.
            textured(mask, ramp, {0, 0, 32, 8}, AffineTransform::translation(16, 16) * AffineTransform::scaling(1, 3));
        });
        solid(list, {0, 0, 64, 64}, {255, 128, 0, 255}).stencilDepth = 1;
        list.add(DrawKind::EndStencil).stencilDepth = 1;
        // Drawn after the node has closed and below the mask, so it shows only if clipping has
        // really ended.
        solid(list, {0, 50, 64, 14}, {0, 0, 255, 255});
        expectSamePicture(list, 0, c.name);
    }
}

TEST_F(GlesRendererTest, NestedClippingNodesKeepOnlyWhereBothMasksAre) {
    DrawList list;
    // The outer mask covers 8 to 40 both ways and the inner one 24 to 56, so the red quad at depth
    // 2 may show only in the square from 24 to 40.
    clippingNode(list, 1.0f, [](DrawList& mask) { solid(mask, {8, 8, 32, 32}, {255, 255, 255, 255}); });
    clippingNode(
        list, 1.0f,
        [](DrawList& mask) {
            solid(mask, {24, 24, 32, 32}, {255, 255, 255, 255});
        },
        2);
    solid(list, {0, 0, 64, 64}, {255, 0, 0, 255}).stencilDepth = 2;
    list.add(DrawKind::EndStencil).stencilDepth = 2;
    // Closing the inner node must bring back the outer clip rather than end clipping: the green
    // strip shows only in columns 8 to 11 of rows 8 to 39. The blue corner afterwards lies outside
    // both masks and must show whole.
    solid(list, {0, 0, 12, 64}, {0, 255, 0, 255}).stencilDepth = 1;
    list.add(DrawKind::EndStencil).stencilDepth = 1;
    solid(list, {56, 0, 8, 8}, {0, 0, 255, 255});
    expectSamePicture(list, 0, "nested");
}

// WebGL refuses client-side vertex arrays: every attribute is read from a buffer object, which grows
// with a frame of many quads without changing the picture.
TEST_F(GlesRendererTest, VerticesComeFromABufferObjectThatGrowsWithTheFrame) {
    // The single quad comes first so that the large frame meets a buffer that has already been
    // used for a small one.
    DrawList small;
    solid(small, {0, 0, 8, 8}, {255, 0, 0, 255});
    expectSamePicture(small, 0, "one quad");
    DrawList many;
    // Sixteen quads of side 4 fill a row of 64, and sixteen rows fill the surface. Quad 17, for
    // example, lies at (4, 4) with colour (17, 238, 128).
    for (int i = 0; i < 256; ++i) {
        const int row = i / 16;
        solid(many, {static_cast<float>(i % 16) * 4, static_cast<float>(row) * 4, 4, 4},
              {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128, 255});
    }
    expectSamePicture(many, 0, "256 quads in one batch");
    // Attribute state outlasts the draw, so it can be queried after the frame. A buffer binding of
    // 0 on an enabled array means client memory; a disabled attribute reads no array and is passed
    // over.
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        GLint enabled = GL_FALSE;
        GLint buffer = 0;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (enabled == GL_TRUE) {
            EXPECT_NE(buffer, 0) << "attribute " << attribute << " reads client memory";
        }
    }
}

TEST_F(GlesRendererTest, ALostContextGetsEveryLiveTextureBack) {
    const auto* upright = texture(16, 8, blocks(16, 8, true));
    DrawList list;
    textured(list, upright, {0, 0, 16, 8}, AffineTransform::translation(4, 4) * AffineTransform::scaling(2, 2));
    const auto before = drawGles(list);

    // The new context knows none of the old names. The renderer is told and the texture uploaded
    // again before the next draw, and the count of 1 is the single texture this test made.
    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    EXPECT_EQ(loader_.reloadAfterContextLoss(), 1u);
    const auto after = drawGles(list);
    // Both pictures come from the same renderer, so they must match exactly, unlike a comparison
    // with the software one.
    EXPECT_EQ(compareRgb(before, after, kSide, 0).pixelsOff, 0u);
    // Two blank pictures would be equal as well, so the first is also required to differ from
    // black.
    EXPECT_NE(compareRgb(before, std::vector<uint8_t>(before.size(), 0), kSide, 0).pixelsOff, 0u)
        << "the picture is there";
}

// Textures come back a slice each step: a big one over several steps, never drawn half-uploaded by
// the test, and one released while it waits is simply dropped.
TEST_F(GlesRendererTest, ALostContextComesBackInSlices) {
    const auto* big = texture(512, 512, blocks(512, 512, true));
    texture(16, 8, blocks(16, 8, false));
    // The extra reference keeps the small texture alive past the pop. Afterwards the fixture holds
    // none, so clearing this variable during the reload lets the texture go while it is still
    // waiting.
    engine::RefPtr<engine::Texture2D> released = textures_.back();
    textures_.pop_back();
    DrawList list;
    // Scaled by an eighth, the 512 pixels fill the 64 of the surface, so a part that failed to
    // come back would show.
    textured(list, big, {0, 0, 512, 512}, AffineTransform::scaling(0.125f, 0.125f));
    const auto before = drawGles(list);

    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    loader_.beginReload();
    ASSERT_TRUE(loader_.reloading());
    released = engine::RefPtr<engine::Texture2D>();
    // The count includes the last call, the one that returns false. More than 2 therefore means at
    // least two calls left work over; the texture holds 512 * 512 * 4 = 1048576 bytes.
    int steps = 1;
    // A budget of one nanosecond makes each call do as little as the loader allows.
    while (loader_.continueReload(std::chrono::nanoseconds(1)) && steps < 1000) {
        ++steps;
    }
    EXPECT_FALSE(loader_.reloading());
    EXPECT_GT(steps, 2) << "a megabyte of pixels is more than one slice";
    EXPECT_EQ(compareRgb(before, drawGles(list), kSide, 0).pixelsOff, 0u);
}

// A picture that fades to transparent black at its edge, filtered while scaled up over white: with
// premultiplied alpha the edge fades to white; straight alpha mixed the black in and drew a grey rim.
TEST_F(GlesRendererTest, AFilteredTransparentEdgeHasNoDarkFringe) {
    const auto* edge = texture(2, 1, {255, 255, 255, 255, 0, 0, 0, 0});
    DrawList list;
    solid(list, {0, 0, 64, 64}, {255, 255, 255, 255});
    // Halfway between the two texels the premultiplied colour is 127.5 and the alpha one half, so
    // over white the result is 127.5 + 127.5 = 255. Straight alpha would weight the colour again
    // and give about 64 + 127.5 = 191.
    textured(list, edge, {0, 0, 2, 1}, AffineTransform::translation(0, 16) * AffineTransform::scaling(32, 32));
    const auto gles = drawGles(list);
    int darkest = 255;
    for (size_t i = 0; i < gles.size(); i += 4) {
        darkest = std::min(
            {darkest, static_cast<int>(gles[i]), static_cast<int>(gles[i + 1]), static_cast<int>(gles[i + 2])});
    }
    // Two steps below white are left for rounding in the filter and the blend.
    EXPECT_GE(darkest, 253) << "a dark fringe where the edge was filtered";
}

// A sheet opened before the context went is decoded into the new one when first drawn; after that
// it comes back from its file like every other texture.
TEST_F(GlesRendererTest, AFileTextureOpenedBeforeALostContextIsDecodedIntoTheNewOne) {
    // The process id keeps test processes running at the same time from sharing the file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("kobaru-gles-first-draw-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(engine::PngCodec::write(file, 16, 8, blocks(16, 8, true)));
    auto installed = std::make_unique<engine::GlesTextureLoader>();
    // install() takes the ownership, so this plain pointer stays behind to ask for counts. The
    // loader is separate from loader_, which keeps textures made from bytes out of those counts.
    engine::GlesTextureLoader* loader = installed.get();
    engine::TextureLoader::install(std::move(installed));
    const engine::RefPtr<engine::Texture2D> opened(engine::TextureCache::getInstance().addImage(file));
    ASSERT_NE(opened.get(), nullptr);
    EXPECT_TRUE(opened->isDecodePending());
    EXPECT_EQ(loader->liveTextureCount(), 0u) << "nothing is uploaded before it is drawn";

    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    // Nothing had been uploaded from the file yet, so there is nothing to bring back; the texture
    // is still waiting for its first draw.
    EXPECT_EQ(loader->reloadAfterContextLoss(), 0u);
    const auto* fromBytes = texture(16, 8, blocks(16, 8, true));
    const auto draw = [&](const engine::Texture2D* picture) {
        DrawList list;
        textured(list, picture, {0, 0, 16, 8}, AffineTransform::translation(4, 4) * AffineTransform::scaling(2, 2));
        return drawGles(list);
    };
    const auto expected = draw(fromBytes);
    // This first draw makes the texture live in the new context, which is why the count turns from
    // 0 to 1.
    EXPECT_EQ(compareRgb(draw(opened.get()), expected, kSide, 0).pixelsOff, 0u);
    EXPECT_EQ(loader->liveTextureCount(), 1u);

    // In this second loss only the installed loader reloads. The texture made from bytes belongs
    // to loader_ and is not brought back, so the file's picture is compared with the pixels saved
    // in expected instead of a fresh drawing.
    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    EXPECT_EQ(loader->reloadAfterContextLoss(), 1u);
    EXPECT_EQ(compareRgb(draw(opened.get()), expected, kSide, 0).pixelsOff, 0u);
    // Its GL texture goes while the context is still there.
    engine::TextureCache::getInstance().removeAllTextures();
    std::filesystem::remove(file);
}

// A build without threads decodes the files on the GL thread as they come back: nothing waits for a
// decoding thread that never starts.
TEST_F(GlesRendererTest, AFileTextureComesBackWithoutADecodingThread) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("kobaru-gles-no-thread-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(engine::PngCodec::write(file, 16, 8, blocks(16, 8, true)));
    // The loader is declared before the texture it makes, so at the end of the test the texture is
    // destroyed first.
    engine::GlesTextureLoader loader(false);
    auto loaded = loader.loadFile(file);
    ASSERT_TRUE(loaded.has_value());
    const engine::RefPtr<engine::Texture2D> fromFile(
        engine::Texture2D::create(file, loaded->pixelsWide, loaded->pixelsHigh, std::move(loaded->handle)));
    DrawList list;
    textured(list, fromFile.get(), {0, 0, 16, 8}, AffineTransform::translation(4, 4) * AffineTransform::scaling(2, 2));
    const auto before = drawGles(list);

    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    loader.beginReload();
    int steps = 1;
    // A hundred calls are ample for 16 by 8 pixels, so reaching the cap means the reload is stuck.
    while (loader.continueReload(std::chrono::milliseconds(1)) && steps < 100) {
        ++steps;
    }
    EXPECT_FALSE(loader.reloading()) << "still waiting for a decode after " << steps << " frames";
    EXPECT_EQ(compareRgb(before, drawGles(list), kSide, 0).pixelsOff, 0u);
    std::filesystem::remove(file);
}

} // namespace

namespace {

// A picture wider than the GPU takes is refused with a line that names the limit; one at the limit
// uploads.
TEST_F(GlesRendererTest, APictureLargerThanTheGpuTakesIsRefusedClearly) {
    const int limit = engine::GlesTexture::maxSize();
    ASSERT_GT(limit, 0);
    std::vector<std::string> errors;
    // The sink writes to a local vector through a reference, so it has to be taken out before the
    // test returns. Only errors are collected; other levels would upset the count below.
    engine::Log::setSink([&errors](engine::Log::Level level, const std::string&, const std::string& line) {
        if (level == engine::Log::Level::Error) {
            errors.push_back(line);
        }
    });
    // One pixel high keeps the images small even at the limit: with a limit of 16384 the first
    // takes 65536 bytes.
    for (const int width : {limit, limit + 1}) {
        engine::Image image;
        image.width = width;
        image.height = 1;
        image.rgba.assign(static_cast<size_t>(width) * 4, 255);
        EXPECT_EQ(loader_.loadImage(image).has_value(), width == limit) << width;
    }
    // Removed before the ASSERT, which would otherwise leave the test early with the sink still
    // pointing at the vector.
    engine::Log::setSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("larger than the GPU's " + std::to_string(limit)), std::string::npos) << errors[0];
}

} // namespace

namespace {

// The driver's program binary calls, counted, and able to hand back a spoilt binary.
struct BinaryCalls {
    // GL entry points are plain functions without a user pointer, so the real calls, the counters
    // and the switch are static. They outlast a test, which must set them before use.
    static inline PFNGLGETPROGRAMBINARYOESPROC realGet = nullptr;
    static inline PFNGLPROGRAMBINARYOESPROC realLoad = nullptr;
    static inline int saved = 0;
    static inline int loaded = 0;
    static inline bool spoil = false;

    static void GL_APIENTRY get(GLuint program, GLsizei size, GLsizei* length, GLenum* format, void* binary) {
        ++saved;
        realGet(program, size, length, format, binary);
    }
    static void GL_APIENTRY load(GLuint program, GLenum format, const void* binary, GLint length) {
        ++loaded;
        // The caller's bytes are const, so spoiling is done on a copy and the renderer's kept
        // binary stays as it was.
        std::vector<uint8_t> bytes(static_cast<const uint8_t*>(binary), static_cast<const uint8_t*>(binary) + length);
        if (spoil) {
            // Length and format are passed on unchanged, so only the contents can make the driver
            // refuse the binary.
            std::fill(bytes.begin(), bytes.end(), uint8_t{0x5a});
        }
        realLoad(program, format, bytes.data(), length);
    }
};

// A clipping node and pictures around it: the states a new context builds at their first use.
DrawList clippedScene(const engine::Texture2D* picture, const engine::Texture2D* mask) {
    // Eight commands in all: two pictures, two solids, the mask and the three stencil commands.
    // The list borrows both textures, so they must stay alive while it is drawn.
    DrawList list;
    solid(list, {0, 0, 64, 64}, {40, 40, 40, 255});
    textured(list, picture, {0, 0, 16, 8}, AffineTransform::scaling(2, 2));
    clippingNode(list, 0.5f, [&](DrawList& inside) {
        textured(inside, mask, {0, 0, 32, 8}, AffineTransform::translation(16, 16) * AffineTransform::scaling(1, 3));
    });
    solid(list, {0, 0, 64, 64}, {255, 128, 0, 255}).stencilDepth = 1;
    list.add(DrawKind::EndStencil).stencilDepth = 1;
    textured(list, picture, {0, 0, 16, 8}, AffineTransform::translation(30, 40));
    return list;
}

// After a lost context the list is rehearsed unseen: each rehearsal gets further (even on a budget
// too small for one command), leaves the frame black, and the frame after the last shows the list.
TEST_F(GlesRendererTest, ARehearsalGetsFurtherEachTimeLeavesBlackAndThenTheListShows) {
    const DrawList list = clippedScene(texture(16, 8, blocks(16, 8, true)), texture(32, 8, alphaRamp(32, 8)));
    const auto before = drawGles(list);
    const std::vector<uint8_t> black = [&] {
        std::vector<uint8_t> pixels(before.size(), 0);
        for (size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;
        }
        return pixels;
    }();

    ASSERT_TRUE(egl_->replaceContext());
    renderer_->contextLost();
    loader_.reloadAfterContextLoss();
    size_t rehearsals = 1;
    // The count includes the call that completes the list. With one command further each time, the
    // 8 commands need at most 8 calls; a renderer that stops advancing brings the count to 9 and
    // fails the check below.
    while (!renderer_->rehearse(list, view_, std::chrono::nanoseconds(1)) && rehearsals <= list.size()) {
        EXPECT_EQ(compareRgb(engine::GlesRenderer::readPixels(kSide, kSide), black, kSide, 0).pixelsOff, 0u)
            << "rehearsal " << rehearsals << " is not seen";
        ++rehearsals;
    }
    EXPECT_GT(rehearsals, 1u) << "a budget of a nanosecond stops early";
    EXPECT_LE(rehearsals, list.size()) << "one command further each time at least";
    // The loop body does not run for the rehearsal that succeeds, so its frame is checked here.
    EXPECT_EQ(compareRgb(engine::GlesRenderer::readPixels(kSide, kSide), black, kSide, 0).pixelsOff, 0u);
    EXPECT_EQ(compareRgb(before, drawGles(list), kSide, 0).pixelsOff, 0u);
    // By now the list has been drawn in this context, so one call with a full second must reach
    // the end.
    EXPECT_TRUE(renderer_->rehearse(list, view_, std::chrono::seconds(1))) << "a budget that suffices";
}

// The program linked in the first context is kept and loaded into the next one; a binary the driver
// refuses is compiled again from source (logged), and the picture is the same every time.
TEST_F(GlesRendererTest, ANewContextLoadsTheKeptProgramAndCompilesARefusedOneAgain) {
    // The calls belong to an extension and are looked up by name. A non-null pointer does not
    // prove support, so the number of binary formats must also be positive; it stays 0 if the
    // driver does not know the query.
    BinaryCalls::realGet = reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(eglGetProcAddress("glGetProgramBinaryOES"));
    BinaryCalls::realLoad = reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(eglGetProcAddress("glProgramBinaryOES"));
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (BinaryCalls::realGet == nullptr || BinaryCalls::realLoad == nullptr || formats <= 0) {
        GTEST_SKIP() << "this driver keeps no program binaries";
    }
    BinaryCalls::saved = BinaryCalls::loaded = 0;
    BinaryCalls::spoil = false;
    // Set before the first draw, because that is when the program is linked and its binary saved,
    // as the count of 1 below shows.
    renderer_->setProgramBinaryCalls({&BinaryCalls::get, &BinaryCalls::load});
    std::vector<std::string> infos;
    engine::Log::setSink(
        [&infos](engine::Log::Level, const std::string&, const std::string& line) { infos.push_back(line); });
    const DrawList list = clippedScene(texture(16, 8, blocks(16, 8, true)), texture(32, 8, alphaRamp(32, 8)));
    const auto before = drawGles(list);
    EXPECT_EQ(BinaryCalls::saved, 1);
    EXPECT_EQ(BinaryCalls::loaded, 0);

    // The first pass loads the kept binary: loaded becomes 1 and saved stays 1. The second has its
    // binary spoilt: loaded becomes 2, the driver refuses it, and the program compiled from source
    // is saved again, making 2.
    for (const bool spoil : {false, true}) {
        SCOPED_TRACE(spoil ? "refused binary" : "kept binary");
        BinaryCalls::spoil = spoil;
        ASSERT_TRUE(egl_->replaceContext());
        renderer_->contextLost();
        loader_.reloadAfterContextLoss();
        EXPECT_EQ(compareRgb(before, drawGles(list), kSide, 0).pixelsOff, 0u);
    }
    engine::Log::setSink({});
    EXPECT_EQ(BinaryCalls::loaded, 2);
    EXPECT_EQ(BinaryCalls::saved, 2) << "the program compiled again is kept again";
    // Exactly one line may speak of a refusal, so the pass with the good binary must not have
    // fallen back to the source.
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& line) { return line.find("refused") != std::string::npos; }),
              1);
}

} // namespace
