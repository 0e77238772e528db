/*
 * Turns a draw list into OpenGL ES 2 calls. render and rehearse both go through draw, which makes
 * the program if needed, clears the surface and walks the commands in order. drawCommand works out
 * the GL state a command needs; when that differs from batch_, the waiting vertices are flushed
 * before batch_ is replaced, and addQuad then appends two triangles. Stencil commands push, switch
 * and pop layers_, whose depth picks the stencil bit. GL object names are kept between frames, so
 * contextLost must be called after a context goes away and before the next frame.
 */
#include "engine/gles/GlesRenderer.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/gles/GlesTexture.h"
#include "engine/gles/PngCodec.h"
#include "engine/text/TextLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kTag = "GlesRenderer";

// Positions arrive already in clip space, since addQuad applies each command's transform on the
// CPU. Without a matrix uniform, quads with different transforms can share a batch.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// Textures hold premultiplied alpha, so the tint is premultiplied too. A stencil mask with an alpha
// threshold keeps only the fragments above it.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uDiscardAtOrBelow;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    vec4 color = vec4(vColor.rgb * vColor.a, vColor.a);
    if (uTextured > 0.5) {
        color *= texture2D(uTexture, vTexCoord);
    }
    if (color.a <= uDiscardAtOrBelow) {
        discard;
    }
    gl_FragColor = color;
}
)";

// Returns 0 after logging the driver's message when the source does not compile; GL never gives 0
// to a real shader, so the caller can test for it.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error(kTag, "shader does not compile: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool linked(GLuint program) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}

// An edge inside a pixel keeps that pixel when it passes the pixel's centre.
int edge(float value) {
    // The clamp comes first so that a huge coordinate still fits an int. As a left edge, 10.4
    // rounds to 10 and keeps pixel 10, whose centre is at 10.5; 10.6 rounds to 11 and drops it.
    return static_cast<int>(std::lround(std::clamp(value, -1e6f, 1e6f)));
}

GLuint lowerBits(int level) {
    // A mask of the stencil bits of levels 1 to level: 3 gives binary 111, 0 gives no bits.
    return (1u << level) - 1u;
}

} // namespace

// Without fonts text_ stays null, which placeText, trimMemory and contextLost all check for.
GlesRenderer::GlesRenderer(FreeTypeFonts* fonts) {
    if (fonts != nullptr) {
        text_ = std::make_unique<GlesTextCache>(*fonts);
    }
}

GlesRenderer::~GlesRenderer() {
    text_.reset();
    // Both names are 0 after contextLost, so names from a lost context are not deleted in
    // whichever context is current now.
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
}

// Forgets the names without deleting them: the objects died with their context, and the same
// numbers may name other objects in the next one. The saved program binary is left alone so that
// ensureProgram can load it, and rehearsal starts over because a new context has nothing built
// yet.
void GlesRenderer::contextLost() {
    program_ = 0;
    rehearsedCommands_ = 0;
    vertexBuffer_ = 0;
    vertexBufferBytes_ = 0;
    if (text_ != nullptr) {
        text_->contextLost();
    }
}

void GlesRenderer::trimMemory() {
    if (text_ != nullptr) {
        text_->trim();
    }
}

void GlesRenderer::setProgramBinaryCalls(ProgramBinaryCalls calls) {
    binaryCalls_ = calls;
}

// Tries the saved binary first and the source second. When both fail program_ stays 0, so the next
// frame tries again. Locations are asked for after each link because they belong to that one
// program.
bool GlesRenderer::ensureProgram() {
    if (program_ != 0) {
        return true;
    }
    GLuint program = programFromBinary();
    if (program == 0) {
        program = programFromSource();
        if (program == 0) {
            return false;
        }
        // Only a program built from source is saved; one that came from the binary already has its
        // bytes in programBinary_.
        keepBinaryOf(program);
    }
    program_ = program;
    // WebGL has no client-side vertex arrays; a buffer object is also what a phone's driver prefers.
    glGenBuffers(1, &vertexBuffer_);
    // The new buffer has no store yet. Zero makes the first flush allocate one before it writes
    // into it.
    vertexBufferBytes_ = 0;
    positionAttribute_ = glGetAttribLocation(program, "aPosition");
    texCoordAttribute_ = glGetAttribLocation(program, "aTexCoord");
    colorAttribute_ = glGetAttribLocation(program, "aColor");
    texturedUniform_ = glGetUniformLocation(program, "uTextured");
    thresholdUniform_ = glGetUniformLocation(program, "uDiscardAtOrBelow");
    glUseProgram(program);
    // The sampler reads texture unit 0, the unit draw makes active. The value stays with the
    // program, so setting it once is enough, but the program must be in use first.
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    return true;
}

GLuint GlesRenderer::programFromSource() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) {
        // glDeleteShader ignores 0, so both names can be passed whichever of the two failed.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the program keeps working and the shaders
    // go when it does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!linked(program)) {
        Log::error(kTag, "shader program does not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Listing the extension is not enough, as a driver may do so and still offer no binary format.
// formats starts at 0 because a driver that does not know the query leaves it untouched.
bool GlesRenderer::hasProgramBinaries() {
    if (binaryCalls_.get == nullptr || binaryCalls_.load == nullptr) {
        return false;
    }
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    return extensions != nullptr && std::strstr(extensions, "GL_OES_get_program_binary") != nullptr && formats > 0;
}

void GlesRenderer::keepBinaryOf(GLuint program) {
    programBinary_.clear();
    if (!hasProgramBinaries()) {
        return;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0) {
        return;
    }
    programBinary_.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    binaryCalls_.get(program, length, &written, &programBinaryFormat_, programBinary_.data());
    // Cuts the buffer to what the driver really wrote. If it wrote nothing the vector ends up
    // empty, which programFromBinary takes as having no binary.
    programBinary_.resize(static_cast<size_t>(std::clamp<GLsizei>(written, 0, length)));
}

GLuint GlesRenderer::programFromBinary() {
    if (programBinary_.empty() || !hasProgramBinaries()) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    binaryCalls_.load(program, programBinaryFormat_, programBinary_.data(), static_cast<GLint>(programBinary_.size()));
    // Loading a binary also sets the link status, so a refusal shows up here just as a failed link
    // would.
    if (linked(program)) {
        return program;
    }
    // A driver may refuse a binary it made (an update, another GPU): the source is compiled again.
    Log::info(kTag, "the kept shader program was refused; compiling it again");
    glDeleteProgram(program);
    programBinary_.clear();
    return 0;
}

void GlesRenderer::render(const DrawList& list, const GLView& view) {
    draw(list, view, std::nullopt);
}

bool GlesRenderer::rehearse(const DrawList& list, const GLView& view, std::chrono::steady_clock::duration budget) {
    // Without a program nothing would be drawn, now or later: nothing is left to prepare.
    const bool whole = draw(list, view, std::chrono::steady_clock::now() + budget) || program_ == 0;
    // A finished list resets the mark, so that the next rehearsal checks its budget from the start
    // again.
    if (whole) {
        rehearsedCommands_ = 0;
    }
    // A rehearsal cut short can leave quads waiting and layers open. They are dropped rather than
    // drawn, and scissoring goes off before the clear because glClear touches only the scissor
    // box.
    vertices_.clear();
    layers_.clear();
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    clearSurface();
    batch_ = BatchState{};
    return whole;
}

// Returns true once the whole list is drawn, and false when there is no program or the deadline
// has passed. Without a deadline the clock is never consulted.
bool GlesRenderer::draw(const DrawList& list, const GLView& view,
                        std::optional<std::chrono::steady_clock::time_point> deadline) {
    // The counters start over here, so they describe the latest draw only, a rehearsal included.
    drawn_ = 0;
    culled_ = 0;
    layers_.clear();
    vertices_.clear();
    scale_ = view.getScaleX();
    // Set before the program is checked, because rehearse uses the surface size for its viewport
    // even when draw gives up below.
    surfaceWidth_ = static_cast<int>(std::lround(view.getFrameSize().width));
    surfaceHeight_ = static_cast<int>(std::lround(view.getFrameSize().height));
    if (!ensureProgram()) {
        return false;
    }
    // Below the picture's viewport everything works in its pixels; the bars around it stay cleared.
    frameWidth_ = static_cast<int>(std::lround(view.getViewportSize().width));
    frameHeight_ = static_cast<int>(std::lround(view.getViewportSize().height));
    viewportX_ = static_cast<int>(std::lround(view.getViewportOrigin().x));
    // The view measures its origin from the top and GL from the bottom. On a surface 1000 high, a
    // picture 900 high that starts 30 from the top gets 1000 - 900 - 30 = 70.
    viewportY_ = surfaceHeight_ - frameHeight_ - static_cast<int>(std::lround(view.getViewportOrigin().y));

    glUseProgram(program_);
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are already multiplied by their alpha, so the source is added as it is. Using
    // GL_SRC_ALPHA here would apply alpha twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    clearSurface();
    glViewport(viewportX_, viewportY_, frameWidth_, frameHeight_);
    batch_ = BatchState{};
    apply(batch_);

    const std::vector<DrawCommand>& commands = list.commands();
    for (size_t index = 0; index < commands.size(); ++index) {
        // Each rehearsal gets past the last one's end, so that even a tiny budget finishes.
        if (deadline && index > rehearsedCommands_ && std::chrono::steady_clock::now() > *deadline) {
            // The next rehearsal draws from the first command again but looks at the clock only
            // past this index. After a stop at 40, commands 0 to 40 are drawn whatever the time,
            // and 41 is the earliest new stop.
            rehearsedCommands_ = index;
            return false;
        }
        const DrawCommand& command = commands[index];
        switch (command.kind) {
        case DrawKind::Quad:
        case DrawKind::Text:
            drawCommand(command);
            break;
        case DrawKind::BeginStencil:
            flush();
            // A layer begins in its mask phase, where mask commands write its bit. Its level is
            // the stack's size after the push, so the outermost layer has level 1 and bit 0.
            layers_.push_back({command.alphaThreshold, false});
            if (layers_.size() > static_cast<size_t>(kMaxStencilLevels) && !warnedDepth_) {
                warnedDepth_ = true;
                Log::warn(kTag, "clipping nodes deeper than %d levels draw unclipped", kMaxStencilLevels);
            }
            break;
        case DrawKind::BeginClipped:
            if (!layers_.empty()) {
                flush();
                // From here on the layer's bit limits what is drawn, and further mask commands for
                // it are culled.
                layers_.back().clipping = true;
            }
            break;
        case DrawKind::EndStencil:
            endStencil();
            break;
        }
    }
    // A list cut short (it should not be) still leaves a whole frame.
    while (!layers_.empty()) {
        endStencil();
    }
    flush();
    return true;
}

bool GlesRenderer::scissorFor(const DrawCommand& command, BatchState& state) const {
    state.scissor = command.clipped;
    if (!command.clipped) {
        return true;
    }
    const Rect& r = command.clipRect;
    // Taking the smaller and larger value puts the edges in order whichever way round the
    // rectangle gives them.
    const float left = std::min(r.getMinX(), r.getMaxX()) * scale_;
    const float right = std::max(r.getMinX(), r.getMaxX()) * scale_;
    const float bottom = std::min(r.getMinY(), r.getMaxY()) * scale_;
    const float top = std::max(r.getMinY(), r.getMaxY()) * scale_;
    // Rows counted from the bottom, as GL does; rounded as they are from the top.
    const int x0 = std::max(0, edge(left));
    const int x1 = std::min(frameWidth_, edge(right));
    const int yTop = std::max(0, edge(static_cast<float>(frameHeight_) - top));
    const int yBottom = std::min(frameHeight_, edge(static_cast<float>(frameHeight_) - bottom));
    // Nothing of the clip lies inside the picture. drawCommand counts the command as culled
    // instead of sending an empty box.
    if (x1 <= x0 || yBottom <= yTop) {
        return false;
    }
    // In a picture 600 high, a clip from 100 to 200 above the bottom covers rows 400 to 500 from
    // the top. The box then starts 600 - 500 = 100 above the viewport's lower edge and is 100
    // high.
    state.box = {viewportX_ + x0, viewportY_ + frameHeight_ - yBottom, x1 - x0, yBottom - yTop};
    return true;
}

// Black, and no mask left: what every frame starts from, and what a rehearsal leaves.
void GlesRenderer::clearSurface() {
    // glClear obeys the write masks. A mask batch leaves colour writes off and a clip batch leaves
    // the stencil mask at 0, so without opening both the old contents would stay.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Works out the command's whole state first and only then touches the batch, so a culled command
// neither flushes nor changes anything that is waiting.
void GlesRenderer::drawCommand(const DrawCommand& command) {
    // A fully transparent mask command still goes on, because a mask with a threshold of 1 counts
    // by its shape and not by its alpha.
    if (command.color.a == 0 && !command.stencilMask) {
        ++culled_;
        return;
    }
    BatchState state;
    if (command.stencilMask) {
        // A mask command needs an open layer still in its mask phase; otherwise there is no bit
        // for it to write.
        if (layers_.empty() || layers_.back().clipping) {
            ++culled_;
            return;
        }
        state.stencil = StencilMode::Mask;
        state.level = static_cast<int>(layers_.size());
    } else {
        // Only layers already clipping count here, while a mask's level counts all open ones. With
        // an outer layer clipping and an inner one still taking its mask, mask quads get level 2
        // and ordinary quads level 1.
        const auto clipping = std::count_if(layers_.begin(), layers_.end(), [](const Layer& l) { return l.clipping; });
        if (clipping > 0) {
            state.stencil = StencilMode::Clip;
            state.level = static_cast<int>(clipping);
        }
    }
    if (state.level > kMaxStencilLevels) {
        state.stencil = StencilMode::Off;
        state.level = 0;
    }
    // At a threshold of 1 or more the quad's whole area sets the bit, so neither texture nor
    // glyphs are looked up. discardAtOrBelow stays at -1, and addQuad recognises a solid mask by
    // that.
    const bool solidMask = state.stencil == StencilMode::Mask && layers_.back().alphaThreshold >= 1.0f;
    if (state.stencil == StencilMode::Mask && !solidMask) {
        // The limit lies halfway between two byte values, so float rounding cannot tip the
        // comparison. A threshold of 0.5 gives 127 and a limit of 127.5 / 255: alpha 127 is
        // discarded and 128 kept. A negative threshold acts as 0 and still discards alpha 0.
        const auto minAlpha = static_cast<int>(std::max(0.0f, layers_.back().alphaThreshold) * 255.0f);
        state.discardAtOrBelow = (static_cast<float>(minAlpha) + 0.5f) / 255.0f;
    }
    if (!scissorFor(command, state)) {
        ++culled_;
        return;
    }
    if (command.kind == DrawKind::Text && !solidMask) {
        DrawCommand placed;
        GlesTextCache::Line line;
        if (!placeText(command, placed, line)) {
            ++culled_;
            return;
        }
        state.texture = line.texture;
        // flush draws the waiting vertices with batch_, so it has to run before batch_ takes the
        // new state. The other way round, the earlier quads would get this line's texture and
        // clip.
        if (!(state == batch_)) {
            flush();
            batch_ = state;
        }
        addQuad(placed, state, true, static_cast<float>(line.width), static_cast<float>(line.height));
        ++drawn_;
        return;
    }
    bool textured = false;
    if (!solidMask && command.texture != nullptr) {
        state.texture = GlesTexture::of(command.texture);
        if (state.texture == 0) {
            // A texture loaded before this renderer's loader was installed has no pixels here.
            ++culled_;
            return;
        }
        textured = true;
    }
    if (!(state == batch_)) {
        flush();
        batch_ = state;
    }
    // The size turns texel positions into the 0 to 1 range. An untextured quad never divides by
    // it, so 1 merely fills the argument.
    const float textureWidth = textured ? static_cast<float>(command.texture->getPixelsWide()) : 1.0f;
    const float textureHeight = textured ? static_cast<float>(command.texture->getPixelsHigh()) : 1.0f;
    addQuad(command, state, textured, textureWidth, textureHeight);
    ++drawn_;
}

bool GlesRenderer::placeText(const DrawCommand& command, DrawCommand& placed, GlesTextCache::Line& line) {
    if (text_ == nullptr) {
        // The warning is given once per renderer; every text command would repeat it otherwise.
        if (!warnedText_) {
            warnedText_ = true;
            Log::warn(kTag, "text is not drawn: no fonts");
        }
        return false;
    }
    const AffineTransform& t = command.transform;
    // The root of the determinant is the transform's average scale, and rotation does not change
    // it. Scaling by 2 both ways gives 2, and so does 4 by 1; fabs keeps a mirrored label from
    // asking for the root of a negative number.
    const float scale = scale_ * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    const int pixelSize = TextLine::pixelSizeFor(command.fontSize * scale);
    // A label scaled down to nothing has no size to draw at; leaving here also keeps the division
    // below away from zero.
    if (pixelSize <= 0) {
        return false;
    }
    line = text_->get(command.text, command.fontFile, pixelSize);
    if (line.texture == 0) {
        return false;
    }
    // The line was drawn at pixelSize; in the label's own units it is fontSize / pixelSize as large.
    placed = command;
    const float unitsPerPixel = command.fontSize / static_cast<float>(pixelSize);
    placed.quad = {command.quad.origin,
                   {static_cast<float>(line.width) * unitsPerPixel, static_cast<float>(line.height) * unitsPerPixel}};
    placed.textureRect = {0, 0, static_cast<float>(line.width), static_cast<float>(line.height)};
    placed.textureRotated = false;
    if (t.b == 0 && t.c == 0) {
        // An upright line starts on a whole pixel, as the software renderer's blit puts it: glyphs
        // sampled between texels would blur.
        const Vec2 topLeft = t.apply({placed.quad.getMinX(), placed.quad.getMaxY()});
        const float left = topLeft.x * scale_;
        const float top = static_cast<float>(frameHeight_) - topLeft.y * scale_;
        // Moves the line left and up by the fraction of a pixel it is off. A left edge at 10.75
        // moves by -0.75 pixels; a top at 20.25 rows down moves up by 0.25, which raises ty
        // because the scene's y grows upwards. Dividing by scale_ turns pixels back into scene
        // units.
        placed.transform.tx += (std::floor(left) - left) / scale_;
        placed.transform.ty -= (std::floor(top) - top) / scale_;
    }
    return true;
}

void GlesRenderer::addQuad(const DrawCommand& command, const BatchState& state, bool textured, float textureWidth,
                           float textureHeight) {
    const AffineTransform& t = command.transform;
    const Rect& q = command.quad;
    // Top-left, top-right, bottom-right, bottom-left as an unflipped node shows them.
    const std::array<Vec2, 4> local{Vec2{q.getMinX(), q.getMaxY()}, Vec2{q.getMaxX(), q.getMaxY()},
                                    Vec2{q.getMaxX(), q.getMinY()}, Vec2{q.getMinX(), q.getMinY()}};
    // A solid mask is drawn opaque white, whatever the command's colour. With its limit at -1 the
    // shader discards nothing, since no alpha is that low.
    const bool solid = state.stencil == StencilMode::Mask && state.discardAtOrBelow < 0;
    const Color4B color = solid ? Color4B{255, 255, 255, 255} : command.color;
    std::array<Vertex, 4> corners{};
    const Rect& source = command.textureRect;
    const float w = source.size.width;
    const float h = source.size.height;
    // The same four corners in the same order as local, but with y going down, because the first
    // row of a texture is the picture's top.
    const std::array<Vec2, 4> picture{Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec2 world = t.apply(local[i]);
        // Scene units become pixels, and 0 to frameWidth_ becomes -1 to 1. At scale 2 in a picture
        // 800 wide, x = 100 is pixel 200 and lands at -0.5.
        corners[i].x = world.x * scale_ / static_cast<float>(frameWidth_) * 2.0f - 1.0f;
        corners[i].y = world.y * scale_ / static_cast<float>(frameHeight_) * 2.0f - 1.0f;
        // For a rotated region at (10, 20) whose picture is 30 wide and 40 high, the picture's
        // top-left corner reads texel (50, 20) and its bottom-left corner (10, 20).
        if (textured) {
            // A rotated region holds the picture turned 90 degrees clockwise: picture point (u, v)
            // sits at (x + h - v, y + u).
            const Vec2 texel = command.textureRotated
                                   ? Vec2{source.origin.x + h - picture[i].y, source.origin.y + picture[i].x}
                                   : Vec2{source.origin.x + picture[i].x, source.origin.y + picture[i].y};
            corners[i].u = texel.x / textureWidth;
            corners[i].v = texel.y / textureHeight;
        }
        corners[i].r = color.r;
        corners[i].g = color.g;
        corners[i].b = color.b;
        corners[i].a = color.a;
    }
    // Two separate triangles sharing the diagonal from top-left to bottom-right. Nothing links one
    // quad to the next, so a whole batch goes out in one glDrawArrays.
    for (size_t index : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back(corners[index]);
    }
}

// Sets the scissor, stencil, colour mask and uniforms without relying on what the last batch left.
// The program must be in use, as glUniform1f writes to the current one.
void GlesRenderer::apply(const BatchState& state) {
    if (state.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state.box[0], state.box[1], state.box[2], state.box[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    switch (state.stencil) {
    case StencilMode::Off:
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        break;
    case StencilMode::Mask:
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // At level 3 the reference is binary 111 and the compare mask 011, so the test passes
        // where both outer bits are set. GL_REPLACE then writes the reference through the write
        // mask 100, which sets only this level's bit. At level 1 the compare mask is 0 and the
        // test passes everywhere.
        glStencilFunc(GL_EQUAL, static_cast<GLint>(lowerBits(state.level)), lowerBits(state.level - 1));
        glStencilMask(1u << (state.level - 1));
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        break;
    case StencilMode::Clip:
        glEnable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // At level 2 a fragment passes only where both low bits are set. The write mask of 0 keeps
        // clipped drawing from changing the masks it is tested against.
        glStencilFunc(GL_EQUAL, static_cast<GLint>(lowerBits(state.level)), lowerBits(state.level));
        glStencilMask(0);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
    }
    glUniform1f(texturedUniform_, state.texture != 0 ? 1.0f : 0.0f);
    glUniform1f(thresholdUniform_, state.discardAtOrBelow);
    // With no texture the old binding can stay, because uTextured is 0 and the shader ignores the
    // sample.
    if (state.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, state.texture);
    }
}

// Draws all waiting vertices in one call with batch_ as their state, then empties the list. With
// nothing waiting it returns without applying any state.
void GlesRenderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    apply(batch_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (bytes > vertexBufferBytes_) {
        // Grown only; orphaning the store each frame would cost a reallocation per batch.
        vertexBufferBytes_ = std::max<GLsizeiptr>(bytes, vertexBufferBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, vertexBufferBytes_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer, hence
    // the cast from a number.
    const auto offset = [](size_t byte) {
        return reinterpret_cast<const void*>(byte);
    };
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute_));
    glVertexAttribPointer(static_cast<GLuint>(positionAttribute_), 2, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(static_cast<GLuint>(texCoordAttribute_));
    glVertexAttribPointer(static_cast<GLuint>(texCoordAttribute_), 2, GL_FLOAT, GL_FALSE, stride,
                          offset(offsetof(Vertex, u)));
    glEnableVertexAttribArray(static_cast<GLuint>(colorAttribute_));
    // GL_TRUE asks for normalised values: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(static_cast<GLuint>(colorAttribute_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          offset(offsetof(Vertex, r)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void GlesRenderer::endStencil() {
    if (layers_.empty()) {
        return;
    }
    // The waiting quads are still tested against this level's bit, so they must be drawn before it
    // is cleared.
    flush();
    const int level = static_cast<int>(layers_.size());
    layers_.pop_back();
    // A level past the eighth owns no stencil bit, so there is nothing to clear; the layer only
    // had to be popped.
    if (level > kMaxStencilLevels) {
        return;
    }
    // Only this level's bit goes; the levels around it stay.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box and the stencil write mask. The box is off so that the whole
    // surface is reached, and the mask holds a single bit: level 3 clears with binary 100 and
    // leaves levels 1 and 2 alone.
    glStencilMask(1u << (level - 1));
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The scissor and stencil mask were just changed directly, so batch_ and GL go back to the
    // default state together.
    batch_ = BatchState{};
    apply(batch_);
}

// Reads the current framebuffer, so the context must be current and the frame not yet given up to
// a buffer swap.
std::vector<uint8_t> GlesRenderer::readPixels(int width, int height) {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> rows(bottomUp.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first. With a height of 3, output row 0 is copied from row 2,
        // row 1 from itself and row 2 from row 0.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride), stride,
                    rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    return rows;
}

bool GlesRenderer::captureFrame(const std::string& fullPath) {
    Director& director = Director::getInstance();
    if (director.getOpenGLView() == nullptr) {
        return false;
    }
    render(director.getDrawList(), *director.getOpenGLView());
    // The size comes from the render just above and is the whole surface, so the black bars around
    // the picture are captured too.
    std::vector<uint8_t> pixels = readPixels(surfaceWidth_, surfaceHeight_);
    // The frame is opaque; what the blending left in the alpha channel is no part of the picture.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return PngCodec::write(fullPath, surfaceWidth_, surfaceHeight_, pixels);
}

} // namespace engine
