#pragma once

#include "engine/core/DrawList.h"
#include "engine/core/Renderer.h"
#include "engine/gles/GlesTextCache.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FreeTypeFonts;

// Draws the draw list with OpenGL ES 2 into the current context's framebuffer, which must have 8
// stencil bits for clipping nodes.
//
// Quads go out in batches of one texture, one scissor and one stencil state. Rectangle clips are
// scissor boxes; each level of clipping node owns one stencil bit: its mask's commands set the bit
// where the levels around it are set (with an alpha threshold below 1 the shader discards the
// fragments at or below it), the clipped commands draw where all bits up to theirs are set, and the
// bit is cleared when the level ends. Text lines are drawn once with the fonts' glyphs into textures
// of their own and placed as the desktop's software renderer places them; without fonts text is
// skipped.
class GlesRenderer : public Renderer {
public:
    static constexpr int kMaxStencilLevels = 8;

    // fonts (may be null: no text) must outlive the renderer.
    explicit GlesRenderer(FreeTypeFonts* fonts = nullptr);
    // Deletes the GL objects; the context that made them must be current (or be gone, see
    // contextLost).
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void render(const DrawList& list, const GLView& view) override;
    // Draws the list for about `budget` (stopping before the first command after it, but only past
    // where the last unfinished rehearsal stopped) and clears the
    // framebuffer to black: what a new context builds at first use (the program, the driver's state
    // variants, the text lines) is built a part per frame, so that the frame that shows the list
    // takes no longer than any other. True when the whole list was drawn.
    bool rehearse(const DrawList& list, const GLView& view, std::chrono::steady_clock::duration budget);

    // GL_OES_get_program_binary's calls, which only the platform's loader can look up. With them (and
    // the driver's support) the program linked in the first context is kept and loaded into the next
    // ones instead of being compiled again, which takes a frame's budget or more.
    struct ProgramBinaryCalls {
        PFNGLGETPROGRAMBINARYOESPROC get = nullptr;
        PFNGLPROGRAMBINARYOESPROC load = nullptr;
    };
    void setProgramBinaryCalls(ProgramBinaryCalls calls);
    // Draws the director's last frame again and writes it: the buffer shown last may be gone.
    bool captureFrame(const std::string& fullPath) override;

    // The context went away with the program and buffers; they are made again at the next frame.
    void contextLost();
    // Frees the drawn text lines (they are drawn again when next shown).
    void trimMemory();
    // RGBA bytes of the framebuffer, rows from the top.
    static std::vector<uint8_t> readPixels(int width, int height);

    size_t drawnCount() const { return drawn_; }
    size_t culledCount() const { return culled_; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    enum class StencilMode { Off, Mask, Clip };
    struct BatchState {
        GLuint texture = 0;
        bool scissor = false;
        std::array<int, 4> box{0, 0, 0, 0};
        StencilMode stencil = StencilMode::Off;
        int level = 0;
        float discardAtOrBelow = -1.0f;
        bool operator==(const BatchState& other) const {
            return texture == other.texture && scissor == other.scissor && (!scissor || box == other.box) &&
                   stencil == other.stencil && level == other.level && discardAtOrBelow == other.discardAtOrBelow;
        }
    };
    struct Layer {
        float alphaThreshold = 1.0f;
        bool clipping = false;
    };

    bool draw(const DrawList& list, const GLView& view, std::optional<std::chrono::steady_clock::time_point> deadline);
    bool ensureProgram();
    GLuint programFromSource();
    GLuint programFromBinary();
    bool hasProgramBinaries();
    void keepBinaryOf(GLuint program);
    void clearSurface();
    void drawCommand(const DrawCommand& command);
    // The command's scissor box in GL pixels; false when the clip leaves nothing.
    bool scissorFor(const DrawCommand& command, BatchState& state) const;
    // The text line's texture and its quad in the label's units; false when the line has no ink.
    bool placeText(const DrawCommand& command, DrawCommand& placed, GlesTextCache::Line& line);
    void addQuad(const DrawCommand& command, const BatchState& state, bool textured, float textureWidth,
                 float textureHeight);
    void flush();
    void apply(const BatchState& state);
    void endStencil();

    GLuint program_ = 0;
    ProgramBinaryCalls binaryCalls_;
    // The linked program as the driver saves it; outlives the context.
    std::vector<uint8_t> programBinary_;
    GLenum programBinaryFormat_ = 0;
    GLuint vertexBuffer_ = 0;
    GLsizeiptr vertexBufferBytes_ = 0;
    GLint positionAttribute_ = -1;
    GLint texCoordAttribute_ = -1;
    GLint colorAttribute_ = -1;
    GLint texturedUniform_ = -1;
    GLint thresholdUniform_ = -1;

    float scale_ = 1.0f;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    // The picture's viewport in GL pixels (from the bottom-left) and its size.
    int viewportX_ = 0;
    int viewportY_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::unique_ptr<GlesTextCache> text_;
    std::vector<Layer> layers_;
    std::vector<Vertex> vertices_;
    BatchState batch_;
    size_t drawn_ = 0;
    size_t culled_ = 0;
    // How far into its list the last unfinished rehearsal got.
    size_t rehearsedCommands_ = 0;
    bool warnedText_ = false;
    bool warnedDepth_ = false;
};

} // namespace engine
