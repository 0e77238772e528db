#pragma once

#include "engine/core/DrawList.h"
#include "engine/core/Renderer.h"
#include "engine/desktop/TextTextureCache.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FontLibrary;
class FrameCanvas;

// Draws the draw list into the frame canvas with SDL's software renderer.
//
// Rectangle clips become SDL clip rectangles. A stencil mask is kept in software: its commands are
// drawn into a scratch target, the pixels that count (alpha above the threshold, or every pixel of the
// mask's rectangles for a threshold >= 1) become a mask, and after the clipped commands every pixel
// outside the mask is put back as it was before them.
class SdlRenderer : public Renderer {
public:
    using CaptureCallback = std::function<void(bool ok, const std::string& path)>;

    // canvas and fonts must outlive the renderer.
    SdlRenderer(FrameCanvas& canvas, FontLibrary& fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list, const GLView& view) override;
    // Frames per second, frame time and commands drawn, in the frame's lower-left corner.
    void setShowStats(bool show) override { showStats_ = show; }
    // The canvas keeps the last rendered frame until the next one is drawn.
    bool captureFrame(const std::string& fullPath) override;
    // A line across the top of the frame (empty: none), for what a developer must see at once.
    void setNotice(std::string line) { notice_ = std::move(line); }
    const std::string& notice() const { return notice_; }

    // Writes the next rendered frame to path as a PNG; done(ok, path) runs afterwards on the main
    // thread through the main-thread queue.
    void captureNextFrame(std::string path, CaptureCallback done);

    // Commands drawn and skipped as wholly outside the frame or their clip, in the last frame.
    size_t drawnCount() const { return drawn_; }
    size_t culledCount() const { return culled_; }

private:
    struct Mapping;
    struct StencilLayer;
    struct Capture {
        std::string path;
        CaptureCallback done;
    };

    // A quad's corners in window pixels.
    using Corners = std::array<SDL_FPoint, 4>;

    // The canvas holds the view's picture: after a size change the running scene's, letterboxed in the
    // window, until a scene laid out for the new frame fills it.
    void followPicture(const GLView& view);
    void drawCommand(const DrawCommand& command, const Mapping& mapping);
    // Maps the quad's corners and clips for it; false (counted as culled) when nothing of it shows.
    bool placeQuad(const DrawCommand& command, const Mapping& mapping, Corners& pixels);
    void drawTextured(const DrawCommand& command, const Mapping& mapping, SDL_Texture* texture, int textureWidth,
                      int textureHeight, const Rect& source, bool solidMask);
    void drawText(const DrawCommand& command, const Mapping& mapping);
    void drawTextEffects(const DrawCommand& command, float unitsPerScreenPixel,
                         const std::function<void(Vec2, const Color4B&)>& copyAt);
    void beginStencil(const DrawCommand& command);
    void beginClipped(const DrawCommand& command);
    void endStencil();
    // The SDL clip for a command, false when it leaves nothing to draw.
    bool clipFor(const DrawCommand& command, const Mapping& mapping, SDL_Rect& clip) const;
    void useTarget(SDL_Texture* target);
    void useClip(const SDL_Rect& clip);
    bool ensureScratch();
    enum class Edge { Top, Bottom };
    void drawStats();
    void drawNotice();
    void drawOverlayLine(const std::string& line, int pixelSize, Edge edge, SDL_Color back, SDL_Color ink);

    FrameCanvas* canvas_;
    SDL_Renderer* renderer_;
    TextTextureCache text_;
    SDL_Texture* scratch_ = nullptr;
    SDL_Texture* currentTarget_ = nullptr;
    SDL_Rect currentClip_{};
    bool clipKnown_ = false;
    std::vector<StencilLayer> layers_;
    std::vector<Capture> captures_;
    size_t drawn_ = 0;
    size_t culled_ = 0;
    bool showStats_ = false;
    uint64_t lastFrame_ = 0;
    double averageFrameSeconds_ = 0;
    uint64_t statsShownAt_ = 0;
    std::string statsLine_;
    std::string notice_;
};

} // namespace engine
