#include "engine/desktop/SdlRenderer.h"

#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Texture2D.h"
#include "engine/desktop/FrameCanvas.h"
#include "engine/desktop/SdlPremultipliedBlend.h"
#include "engine/desktop/SdlTexture.h"
#include "engine/text/TextLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace engine {

// Design units (y up) to canvas pixels (y down).
struct SdlRenderer::Mapping {
    // Pixels per design unit, the same for x and y.
    float scale = 1.0f;
    float height = 0.0f;
    int frameWidth = 0;
    int frameHeight = 0;

    // With a scale of 2 and a height of 1280, the point (100, 200) lands on pixel (200, 880).
    SDL_FPoint toPixels(Vec2 world) const { return {world.x * scale, height - world.y * scale}; }
};

// One open stencil. clipping is false while its mask is being drawn and true once the commands it
// clips follow. before stays empty when the mask touched no pixel of the frame.
struct SdlRenderer::StencilLayer {
    float alphaThreshold = 1.0f;
    bool clipping = false;
    // The pixels the mask's commands touched; the clipped commands never draw outside them.
    SDL_Rect bounds{0, 0, 0, 0};
    // One byte per pixel of bounds: 1 where the mask lets the clipped commands show.
    std::vector<uint8_t> mask;
    // The canvas inside bounds before the clipped commands.
    std::vector<uint32_t> before;
};

namespace {

// An empty first rectangle means nothing has been touched yet, so the second is the whole result.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) {
        return b;
    }
    SDL_Rect united;
    SDL_UnionRect(&a, &b, &united);
    return united;
}

// Rectangles without overlap give one of zero size, so callers can fold several in a row and test
// the size once at the end.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect common{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &common)) {
        return {0, 0, 0, 0};
    }
    return common;
}

// One axis of a scaled copy cut to the frame: the source span [s0, s0 + sw) lands on [d0, d0 + dw)
// (backwards when mirrored). Keeps the whole source pixels the frame's [0, limit) shows, and the span
// they land on, so the scale is unchanged and the copy reaches at most one source pixel past the edge.
void cropAxis(int& s0, int& sw, float& d0, float& dw, bool mirrored, int limit) {
    const float shownFrom = std::max(d0, 0.0f);
    const float shownTo = std::min(d0 + dw, static_cast<float>(limit));
    if (shownFrom <= d0 && shownTo >= d0 + dw) {
        return;
    }
    const float perPixel = static_cast<float>(sw) / dw;
    // Source offsets (from s0) of the shown span's ends.
    float a = (shownFrom - d0) * perPixel;
    float b = (shownTo - d0) * perPixel;
    if (mirrored) {
        a = static_cast<float>(sw) - a;
        b = static_cast<float>(sw) - b;
        std::swap(a, b);
    }
    const int first = std::clamp(static_cast<int>(std::floor(a)), 0, sw);
    const int last = std::clamp(static_cast<int>(std::ceil(b)), first, sw);
    const float from = static_cast<float>(mirrored ? sw - last : first) / perPixel;
    d0 += from;
    dw = static_cast<float>(last - first) / perPixel;
    s0 += first;
    sw = last - first;
}

// The whole pixels a set of points touches.
SDL_Rect pixelBounds(const SDL_FPoint* points, size_t count) {
    // The first point seeds the search, so count must be at least 1.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // Far outside the frame: clamp before converting so a huge scale cannot overflow an int.
    constexpr float kLimit = 1e6f;
    // Floor and ceil widen the box to whole pixels: 10.2 to 12.1 becomes 10 to 13, three pixels
    // wide.
    const int x0 = static_cast<int>(std::floor(std::clamp(minX, -kLimit, kLimit)));
    const int y0 = static_cast<int>(std::floor(std::clamp(minY, -kLimit, kLimit)));
    const int x1 = static_cast<int>(std::ceil(std::clamp(maxX, -kLimit, kLimit)));
    const int y1 = static_cast<int>(std::ceil(std::clamp(maxY, -kLimit, kLimit)));
    return {x0, y0, x1 - x0, y1 - y0};
}

using Corners = std::array<SDL_FPoint, 4>;

struct SizedTexture {
    SDL_Texture* texture;
    int width;
    int height;
};

void fillQuad(SDL_Renderer* renderer, const Corners& pixels, SDL_Color color) {
    const std::array<SDL_Vertex, 4> vertices{SDL_Vertex{pixels[0], color, {}}, SDL_Vertex{pixels[1], color, {}},
                                             SDL_Vertex{pixels[2], color, {}}, SDL_Vertex{pixels[3], color, {}}};
    static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), 4, indices.data(), 6);
}

// An upright (possibly mirrored) region copied to its corners' bounds, tinted through modulation.
// SDL's software blitter scales a copy that reaches past the frame's edge into a temporary surface of
// the whole copy's size first (a 5 MB background once a frame), so such a copy is cut to what the frame
// shows before SDL sees it.
void blitUpright(SDL_Renderer* renderer, SDL_Texture* texture, const AffineTransform& t, const Rect& source,
                 const Corners& pixels, SDL_Color color, int frameWidth, int frameHeight) {
    SDL_Rect src{static_cast<int>(std::lround(source.origin.x)), static_cast<int>(std::lround(source.origin.y)),
                 static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};
    const float left = std::min(pixels[0].x, pixels[2].x);
    const float top = std::min(pixels[0].y, pixels[2].y);
    SDL_FRect dst{left, top, std::fabs(pixels[2].x - pixels[0].x), std::fabs(pixels[2].y - pixels[0].y)};
    int flip = SDL_FLIP_NONE;
    if (t.a < 0) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (t.d < 0) {
        flip |= SDL_FLIP_VERTICAL;
    }
    if (src.w <= 0 || src.h <= 0 || !(dst.w > 0) || !(dst.h > 0)) {
        return;
    }
    cropAxis(src.x, src.w, dst.x, dst.w, (flip & SDL_FLIP_HORIZONTAL) != 0, frameWidth);
    cropAxis(src.y, src.h, dst.y, dst.h, (flip & SDL_FLIP_VERTICAL) != 0, frameHeight);
    if (src.w <= 0 || src.h <= 0) {
        return;
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

// A turned quad, or a region packed turned, drawn as triangles with the colour in the vertices.
void drawTurned(SDL_Renderer* renderer, const SizedTexture& sheet, const Rect& source, bool regionRotated,
                const Corners& pixels, SDL_Color color) {
    // Texture coordinates of the upright picture's corners. A rotated region holds the picture turned
    // 90 degrees clockwise: picture point (u, v) sits at (x + h - v, y + u).
    const float w = source.size.width;
    const float h = source.size.height;
    const std::array<Vec2, 4> picture{Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
    // Four triangles around the centre: SDL turns an axis-aligned two-triangle quad into a plain copy
    // and loses the turn of a rotated region on the way.
    std::array<SDL_Vertex, 5> vertices{};
    SDL_FPoint centre{0, 0};
    SDL_FPoint centreTexel{0, 0};
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 texel = regionRotated ? Vec2{source.origin.x + h - picture[i].y, source.origin.y + picture[i].x}
                                         : Vec2{source.origin.x + picture[i].x, source.origin.y + picture[i].y};
        vertices[i] = {pixels[i], color, {texel.x / sheet.width, texel.y / sheet.height}};
        centre = {centre.x + pixels[i].x / 4, centre.y + pixels[i].y / 4};
        centreTexel = {centreTexel.x + vertices[i].tex_coord.x / 4, centreTexel.y + vertices[i].tex_coord.y / 4};
    }
    vertices[4] = {centre, color, centreTexel};
    SDL_SetTextureColorMod(sheet.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sheet.texture, 255);
    static constexpr std::array<int, 12> fan{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    SDL_RenderGeometry(renderer, sheet.texture, vertices.data(), static_cast<int>(vertices.size()), fan.data(),
                       static_cast<int>(fan.size()));
}

} // namespace

SdlRenderer::SdlRenderer(FrameCanvas& canvas, FontLibrary& fonts)
    : canvas_(&canvas), renderer_(canvas.renderer()), text_(canvas.renderer(), fonts) {}

// Only the scratch texture is destroyed here. The canvas and its renderer are borrowed and must
// outlive this object.
SdlRenderer::~SdlRenderer() {
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
    }
}

bool SdlRenderer::captureFrame(const std::string& fullPath) {
    return canvas_->savePng(fullPath);
}

// Only queues the request; the next render writes the file once the frame is complete, overlays
// included.
void SdlRenderer::captureNextFrame(std::string path, CaptureCallback done) {
    captures_.push_back({std::move(path), std::move(done)});
}

void SdlRenderer::render(const DrawList& list, const GLView& view) {
    followPicture(view);
    Mapping mapping;
    mapping.scale = view.getScaleX();
    mapping.frameWidth = canvas_->width();
    mapping.frameHeight = canvas_->height();
    mapping.height = static_cast<float>(canvas_->height());
    drawn_ = 0;
    culled_ = 0;
    layers_.clear();
    currentTarget_ = nullptr;
    useTarget(canvas_->target());
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipKnown_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    for (const DrawCommand& command : list.commands()) {
        switch (command.kind) {
        case DrawKind::Quad:
        case DrawKind::Text:
            drawCommand(command, mapping);
            break;
        case DrawKind::BeginStencil:
            beginStencil(command);
            break;
        case DrawKind::BeginClipped:
            beginClipped(command);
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
    useTarget(canvas_->target());
    if (showStats_) {
        drawStats();
    }
    if (!notice_.empty()) {
        drawNotice();
    }
    SDL_RenderFlush(renderer_);

    std::vector<Capture> captures;
    captures.swap(captures_);
    for (Capture& capture : captures) {
        const bool ok = canvas_->savePng(capture.path);
        if (capture.done) {
            MainThreadQueue::getInstance().post(
                [done = std::move(capture.done), ok, path = capture.path] { done(ok, path); });
        }
    }
}

// Cuts the frame down by the command's own rectangle and by the bounds of the stencils that are
// clipping. False means nothing is left to draw.
bool SdlRenderer::clipFor(const DrawCommand& command, const Mapping& mapping, SDL_Rect& clip) const {
    clip = {0, 0, mapping.frameWidth, mapping.frameHeight};
    if (command.clipped) {
        // An edge inside a pixel keeps that pixel when it passes the pixel's centre.
        const Rect& r = command.clipRect;
        const SDL_FPoint a = mapping.toPixels(r.origin);
        const SDL_FPoint b = mapping.toPixels({r.getMaxX(), r.getMaxY()});
        const auto edge = [](float value) {
            // An edge at 10.4 rounds to 10, so a rectangle starting there keeps pixel 10; one at
            // 10.6 rounds to 11 and leaves it out. The clamp keeps huge values inside an int.
            return static_cast<int>(std::lround(std::clamp(value, -1e6f, 1e6f)));
        };
        const int left = edge(std::min(a.x, b.x));
        // The y axis flips in toPixels, so the rectangle's upper edge comes from its far corner;
        // min and max sort this out.
        const int top = edge(std::min(a.y, b.y));
        clip = intersect(clip, {left, top, edge(std::max(a.x, b.x)) - left, edge(std::max(a.y, b.y)) - top});
    }
    // A mask goes to the scratch texture and is not cut by outer stencils. The commands it clips
    // are cut by every layer that is clipping, which keeps nested stencils inside their outer
    // ones.
    if (!command.stencilMask) {
        for (const StencilLayer& layer : layers_) {
            if (layer.clipping) {
                clip = intersect(clip, layer.bounds);
            }
        }
    }
    return clip.w > 0 && clip.h > 0;
}

void SdlRenderer::drawCommand(const DrawCommand& command, const Mapping& mapping) {
    // A transparent command shows nothing, but a mask command goes on: a solid mask ignores its
    // colour.
    if (command.color.a == 0 && !command.stencilMask) {
        ++culled_;
        return;
    }
    if (command.stencilMask) {
        // A mask command needs an open layer that is still in its mask phase, and a scratch
        // texture to draw on.
        if (layers_.empty() || layers_.back().clipping || !ensureScratch()) {
            ++culled_;
            return;
        }
        useTarget(scratch_);
    } else {
        useTarget(canvas_->target());
    }
    // With a threshold of 1 or more the whole quad counts as mask, so it is filled with opaque
    // white and its texture is not needed.
    const bool solidMask = command.stencilMask && layers_.back().alphaThreshold >= 1.0f;
    if (command.kind == DrawKind::Text) {
        if (solidMask) {
            // Fills the label's quad, not the shapes of its glyphs.
            drawTextured(command, mapping, nullptr, 0, 0, {}, true);
        } else {
            drawText(command, mapping);
        }
        return;
    }
    SDL_Texture* texture = SdlTexture::of(command.texture);
    // A command without a texture is a plain coloured quad and goes on, as does a solid mask.
    if (command.texture != nullptr && texture == nullptr && !solidMask) {
        // A texture loaded before the desktop loader was installed has no pixels here.
        ++culled_;
        return;
    }
    const int width = command.texture != nullptr ? command.texture->getPixelsWide() : 0;
    const int height = command.texture != nullptr ? command.texture->getPixelsHigh() : 0;
    drawTextured(command, mapping, solidMask ? nullptr : texture, width, height, command.textureRect, solidMask);
}

void SdlRenderer::drawText(const DrawCommand& command, const Mapping& mapping) {
    const AffineTransform& t = command.transform;
    // The square root of the determinant is the transform's scale by area, and rotation does not
    // change it. A label scaled by 2 in a view scaled by 1.5 gives 3, so a font size of 20 asks
    // for 60 pixels.
    const float scale = mapping.scale * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    const int pixelSize = TextLine::pixelSizeFor(command.fontSize * scale);
    if (pixelSize <= 0) {
        ++culled_;
        return;
    }
    const TextTextureCache::Line line = text_.get(command.text, command.fontFile, pixelSize);
    if (line.texture == nullptr) {
        ++culled_;
        return;
    }
    // The line was rendered at pixelSize; in the label's own units it is fontSize / pixelSize as large.
    DrawCommand placed = command;
    const float unitsPerPixel = command.fontSize / static_cast<float>(pixelSize);
    placed.quad = {command.quad.origin, {line.width * unitsPerPixel, line.height * unitsPerPixel}};
    const Rect source{0, 0, static_cast<float>(line.width), static_cast<float>(line.height)};
    const auto copyAt = [&](Vec2 offset, const Color4B& color) {
        DrawCommand copy = placed;
        // The offset is in the label's own units, before its transform, so effects turn and scale
        // with the label.
        copy.quad.origin = placed.quad.origin + offset;
        copy.color = color;
        drawTextured(copy, mapping, line.texture, line.width, line.height, source, false);
    };
    // Effects are copies of the white glyphs in the effect's colour, under the glyphs themselves.
    drawTextEffects(command, 1.0f / scale, copyAt);
    drawTextured(placed, mapping, line.texture, line.width, line.height, source, false);
}

void SdlRenderer::drawTextEffects(const DrawCommand& command, float unitsPerScreenPixel,
                                  const std::function<void(Vec2, const Color4B&)>& copyAt) {
    // Copies around a circle; `rings` circles out to radius, each of `directions` copies.
    const auto around = [&](float radius, int rings, int directions, const Color4B& color, Vec2 centre) {
        for (int ring = 1; ring <= rings; ++ring) {
            const float r = radius * static_cast<float>(ring) / static_cast<float>(rings);
            for (int k = 0; k < directions; ++k) {
                const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(directions);
                copyAt(centre + Vec2{r * std::cos(angle), r * std::sin(angle)}, color);
            }
        }
    };
    // n copies of alpha a' stack to about alpha a: 1 - (1 - a')^n = a.
    const auto share = [](Color4B color, int copies) {
        // An alpha of 128 shared by 9 copies gives each 19. An opaque colour stays at 255 in every
        // copy.
        const float alpha = static_cast<float>(color.a) / 255.0f;
        color.a = static_cast<uint8_t>(std::lround(255.0f * (1.0f - std::pow(1.0f - alpha, 1.0f / copies))));
        return color;
    };
    const auto ringsFor = [unitsPerScreenPixel](float radius) {
        // About one ring per screen pixel of radius: a radius of 2.5 pixels takes 3 rings. The
        // limit of 4 bounds the number of draws, at most 33 for a blurred shadow.
        return std::clamp(static_cast<int>(std::ceil(radius / unitsPerScreenPixel)), 1, 4);
    };
    if (command.shadow && command.shadowColor.a > 0) {
        if (command.shadowBlur <= 0) {
            copyAt(command.shadowOffset, command.shadowColor);
        } else {
            const int rings = ringsFor(command.shadowBlur);
            constexpr int kDirections = 8;
            // The extra one is the copy in the middle, which around does not draw.
            const Color4B piece = share(command.shadowColor, rings * kDirections + 1);
            copyAt(command.shadowOffset, piece);
            around(command.shadowBlur, rings, kDirections, piece, command.shadowOffset);
        }
    }
    if (command.outlineSize > 0 && command.outlineColor.a > 0) {
        around(command.outlineSize, ringsFor(command.outlineSize), 16, command.outlineColor, {});
    }
    if (command.glow && command.glowColor.a > 0) {
        // Fainter with distance from the glyphs.
        const float radius = std::max(2 * unitsPerScreenPixel, command.fontSize * 0.15f);
        const int rings = ringsFor(radius);
        constexpr int kDirections = 12;
        for (int ring = 1; ring <= rings; ++ring) {
            Color4B color = command.glowColor;
            // With 3 rings the alpha falls from the full value to two thirds and then one third.
            // share then divides it as if half of a ring's 12 copies overlapped.
            color.a = static_cast<uint8_t>(color.a * (rings - ring + 1) / rings);
            around(radius * static_cast<float>(ring) / static_cast<float>(rings), 1, kDirections,
                   share(color, kDirections / 2), {});
        }
    }
}

bool SdlRenderer::placeQuad(const DrawCommand& command, const Mapping& mapping, Corners& pixels) {
    const Rect& q = command.quad;
    // Corners in the order top-left, top-right, bottom-right, bottom-left (as they appear on screen
    // for an unflipped node).
    const std::array<Vec2, 4> local{Vec2{q.getMinX(), q.getMaxY()}, Vec2{q.getMaxX(), q.getMaxY()},
                                    Vec2{q.getMaxX(), q.getMinY()}, Vec2{q.getMinX(), q.getMinY()}};
    for (size_t i = 0; i < local.size(); ++i) {
        pixels[i] = mapping.toPixels(command.transform.apply(local[i]));
    }
    SDL_Rect clip;
    const SDL_Rect area = pixelBounds(pixels.data(), pixels.size());
    if (!clipFor(command, mapping, clip) || SDL_HasIntersection(&clip, &area) == SDL_FALSE) {
        ++culled_;
        return false;
    }
    if (command.stencilMask && !layers_.empty()) {
        StencilLayer& layer = layers_.back();
        layer.bounds = unite(layer.bounds, intersect(clip, area));
    }
    useClip(clip);
    ++drawn_;
    return true;
}

void SdlRenderer::drawTextured(const DrawCommand& command, const Mapping& mapping, SDL_Texture* texture,
                               int textureWidth, int textureHeight, const Rect& source, bool solidMask) {
    Corners pixels{};
    if (!placeQuad(command, mapping, pixels)) {
        return;
    }
    SDL_Color color = solidMask ? SDL_Color{255, 255, 255, 255}
                                : SDL_Color{command.color.r, command.color.g, command.color.b, command.color.a};
    if (holdsPremultipliedPixels(texture)) {
        // The tint multiplies premultiplied pixels, so it is premultiplied too.
        for (Uint8* channel : {&color.r, &color.g, &color.b}) {
            *channel = static_cast<Uint8>((*channel * color.a + 127) / 255);
        }
    }
    const AffineTransform& t = command.transform;
    if (texture == nullptr) {
        fillQuad(renderer_, pixels, color);
    } else if (t.b == 0 && t.c == 0 && !command.textureRotated) {
        // The common case (no rotation): SDL's blitter is much faster than its triangle filler.
        blitUpright(renderer_, texture, t, source, pixels, color, mapping.frameWidth, mapping.frameHeight);
    } else {
        drawTurned(renderer_, {texture, textureWidth, textureHeight}, source, command.textureRotated, pixels, color);
    }
}

void SdlRenderer::drawStats() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (lastFrame_ != 0) {
        const double seconds = static_cast<double>(now - lastFrame_) / frequency;
        // A running mean in which the newest frame weighs a tenth: after a steady 16 ms, one frame
        // of 100 ms raises it to 24.4 ms. The first measured frame is taken as it is.
        averageFrameSeconds_ = averageFrameSeconds_ == 0 ? seconds : averageFrameSeconds_ * 0.9 + seconds * 0.1;
    }
    lastFrame_ = now;
    // A new line twice a second: each distinct line is a texture to render.
    if (statsLine_.empty() || static_cast<double>(now - statsShownAt_) / frequency >= 0.5) {
        char line[96];
        std::snprintf(line, sizeof line, "%.1f fps  %.2f ms  %zu draws",
                      averageFrameSeconds_ > 0 ? 1.0 / averageFrameSeconds_ : 0.0, averageFrameSeconds_ * 1000, drawn_);
        statsLine_ = line;
        statsShownAt_ = now;
    }
    drawOverlayLine(statsLine_, 18, Edge::Bottom, SDL_Color{0, 0, 0, 160}, SDL_Color{255, 255, 120, 255});
}

void SdlRenderer::drawNotice() {
    drawOverlayLine(notice_, 16, Edge::Top, SDL_Color{120, 0, 0, 200}, SDL_Color{255, 255, 255, 255});
}

// Draws straight to the canvas, so overlays do not count in drawn_.
void SdlRenderer::drawOverlayLine(const std::string& line, int pixelSize, Edge edge, SDL_Color back, SDL_Color ink) {
    const TextTextureCache::Line text = text_.get(line, "", pixelSize);
    if (text.texture == nullptr) {
        return;
    }
    // The last command's clip may still be set and would cut the line.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipKnown_ = false;
    // The top line spans the frame; the bottom one is as wide as its text, in the lower-left corner.
    const SDL_Rect box = edge == Edge::Top
                             ? SDL_Rect{0, 0, canvas_->width(), text.height + 8}
                             : SDL_Rect{0, canvas_->height() - text.height - 8, text.width + 12, text.height + 8};
    SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, back.a);
    SDL_RenderFillRect(renderer_, &box);
    // Half of the 12 and 8 pixels of padding on each side of the text.
    const SDL_Rect where{box.x + 6, box.y + 4, text.width, text.height};
    SDL_SetTextureColorMod(text.texture, ink.r, ink.g, ink.b);
    SDL_SetTextureAlphaMod(text.texture, ink.a);
    SDL_RenderCopy(renderer_, text.texture, nullptr, &where);
}

void SdlRenderer::followPicture(const GLView& view) {
    const int width = static_cast<int>(std::lround(view.getViewportSize().width));
    const int height = static_cast<int>(std::lround(view.getViewportSize().height));
    if ((width == canvas_->width() && height == canvas_->height()) || !canvas_->resize(width, height)) {
        return;
    }
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }
}

// Created at the first stencil and then kept. It has the frame's size, so mask pixels and canvas
// pixels share their coordinates. After a failure the next call tries again.
bool SdlRenderer::ensureScratch() {
    if (scratch_ != nullptr) {
        return true;
    }
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvas_->width(),
                                 canvas_->height());
    if (scratch_ == nullptr) {
        Log::error("desktop", "no stencil target: %s", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::useTarget(SDL_Texture* target) {
    if (target == currentTarget_) {
        return;
    }
    SDL_SetRenderTarget(renderer_, target);
    currentTarget_ = target;
    // A new target starts without a clip.
    clipKnown_ = false;
}

// Skips the call when the clip is known to be the same, which is common in a run of commands
// without clips.
void SdlRenderer::useClip(const SDL_Rect& clip) {
    if (clipKnown_ && SDL_RectEquals(&clip, &currentClip_)) {
        return;
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    currentClip_ = clip;
    clipKnown_ = true;
}

void SdlRenderer::beginStencil(const DrawCommand& command) {
    StencilLayer layer;
    layer.alphaThreshold = command.alphaThreshold;
    // Pushed even if there is no scratch texture, so that the matching EndStencil removes this
    // layer and not an outer one.
    layers_.push_back(std::move(layer));
    if (!ensureScratch()) {
        return;
    }
    useTarget(scratch_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipKnown_ = false;
    // Cleared to transparent, so any alpha above 0 marks a pixel this mask touched. An outer
    // stencil that is already clipping has its mask in memory and loses nothing.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::beginClipped(const DrawCommand&) {
    if (layers_.empty() || layers_.back().clipping) {
        return;
    }
    StencilLayer& layer = layers_.back();
    // Set before the early return: with an empty mask the zero bounds make clipFor refuse every
    // clipped command.
    layer.clipping = true;
    layer.bounds = intersect(layer.bounds, {0, 0, canvas_->width(), canvas_->height()});
    if (layer.bounds.w <= 0 || layer.bounds.h <= 0 || scratch_ == nullptr) {
        layer.bounds = {0, 0, 0, 0};
        return;
    }
    const size_t count = static_cast<size_t>(layer.bounds.w) * layer.bounds.h;
    std::vector<uint32_t> drawn(count);
    useTarget(scratch_);
    // The row pitch is exactly the width times 4 bytes, so pixel i here matches entry i of the
    // mask.
    SDL_RenderReadPixels(renderer_, &layer.bounds, SDL_PIXELFORMAT_ARGB8888, drawn.data(), layer.bounds.w * 4);
    // Threshold >= 1: every touched pixel; otherwise the alpha must exceed it.
    const uint32_t minAlpha =
        layer.alphaThreshold >= 1.0f ? 0u : static_cast<uint32_t>(std::max(0.0f, layer.alphaThreshold) * 255.0f);
    layer.mask.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The top byte of ARGB8888 is the alpha. A threshold of 0.5 gives a minAlpha of 127, so an
        // alpha of 128 shows and 127 does not.
        layer.mask[i] = (drawn[i] >> 24) > minAlpha ? 1 : 0;
    }

    useTarget(canvas_->target());
    // Taken before the first clipped command is drawn, so it holds what must reappear where the
    // mask is 0.
    layer.before = canvas_->readArgb(layer.bounds.x, layer.bounds.y, layer.bounds.w, layer.bounds.h);
}

void SdlRenderer::endStencil() {
    if (layers_.empty()) {
        return;
    }
    StencilLayer layer = std::move(layers_.back());
    layers_.pop_back();
    // A layer that never began clipping, or whose mask was empty, has changed nothing on the
    // canvas.
    if (!layer.clipping || layer.before.empty()) {
        return;
    }
    useTarget(canvas_->target());
    std::vector<uint32_t> after = canvas_->readArgb(layer.bounds.x, layer.bounds.y, layer.bounds.w, layer.bounds.h);
    for (size_t i = 0; i < after.size(); ++i) {
        // Clipped commands draw freely inside the bounds; this undoes them pixel by pixel where
        // the mask is 0. An inner stencil ends before its outer one, so the outer mask cuts the
        // inner result too.
        if (layer.mask[i] == 0) {
            after[i] = layer.before[i];
        }
    }
    canvas_->writeArgb(layer.bounds.x, layer.bounds.y, layer.bounds.w, layer.bounds.h, after);
    // The canvas changed the clip behind our back.
    clipKnown_ = false;
}

} // namespace engine
