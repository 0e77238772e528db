/*
 * Renders a draw list with SDL in software, so that a GL picture has something independent to be
 * compared with. Each GL texture in the list is replaced by an SDL copy, made the first time it is
 * seen and kept for later renders. The copies belong to the canvas's SDL renderer, so the state
 * behind the class starts SDL first and lets it go last. A separate function measures how far two
 * pictures differ in colour.
 */
#include "SoftwareReference.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture2D.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/FrameCanvas.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/desktop/SdlSystem.h"
#include "engine/desktop/SdlTextureLoader.h"
#include "engine/gles/GlesTexture.h"
#include "engine/gles/PngCodec.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// The GL keeps premultiplied pixels; the software renderer blends straight ones.
std::vector<uint8_t> straightFrom(std::vector<uint8_t> rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (size_t channel = 0; channel < 3; ++channel) {
            // Adding half of alpha rounds to the nearest value: 64 at alpha 128 gives (16320 + 64)
            // / 128 = 128. A channel greater than its alpha would pass 255 and is capped, and
            // alpha 0 has no colour to recover.
            rgba[i + channel] =
                alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (rgba[i + channel] * 255u + alpha / 2) / alpha));
        }
    }
    return rgba;
}

} // namespace

struct SoftwareReference::State {
    std::unique_ptr<engine::SdlSystem> sdl;
    std::unique_ptr<engine::FrameCanvas> canvas;
    std::unique_ptr<engine::FontLibrary> fonts;
    std::unique_ptr<engine::SdlRenderer> renderer;
    // Keyed by address and never refreshed during the state's life, so a source texture should
    // outlive this object: another one created at the same address would get the old copy.
    std::map<const engine::Texture2D*, engine::RefPtr<engine::Texture2D>> copies;

    // Users go before what they use: copies, then the renderer that refers to canvas and fonts,
    // then those two. SDL itself follows when the members are destroyed.
    ~State() {
        copies.clear();
        renderer.reset();
        fonts.reset();
        canvas.reset();
    }

    const engine::Texture2D* copyOf(const engine::Texture2D* texture) {
        if (texture == nullptr) {
            return nullptr;
        }
        if (auto found = copies.find(texture); found != copies.end()) {
            return found->second.get();
        }
        const auto* gl = dynamic_cast<const engine::GlesTexture*>(texture->getHandle());
        engine::Image image;
        if (gl != nullptr && !gl->file().empty()) {
            // PNG stores straight alpha, so a decoded file needs no conversion, unlike the
            // premultiplied pixels kept in memory.
            engine::PngCodec::decode(engine::FileUtils::getInstance().getDataFromFullPath(gl->file()), image);
        } else if (gl != nullptr) {
            image.width = gl->width();
            image.height = gl->height();
            image.rgba = straightFrom(gl->keptPixels());
        }
        // An SDL texture works only with the renderer that created it, so the copy is made with
        // the canvas's own.
        engine::SdlTextureLoader loader(canvas->renderer());
        auto loaded = loader.loadImage(image);
        engine::RefPtr<engine::Texture2D> copy;
        if (loaded) {
            copy = engine::RefPtr<engine::Texture2D>(engine::Texture2D::create(
                texture->getKey(), loaded->pixelsWide, loaded->pixelsHigh, std::move(loaded->handle)));
        }
        // A failed copy is stored as null too, so it is not tried again. The map keeps the
        // reference and the caller gets a borrowed pointer.
        copies[texture] = copy;
        return copy.get();
    }
};

std::unique_ptr<SoftwareReference> SoftwareReference::create(int width, int height, std::string& why) {
    auto state = std::make_unique<State>();
    state->sdl = std::make_unique<engine::SdlSystem>(engine::SdlSystem::Mode::Headless);
    if (!state->sdl->ok()) {
        why = state->sdl->error();
        return nullptr;
    }
    state->canvas = engine::FrameCanvas::create(width, height, nullptr, true);
    if (state->canvas == nullptr) {
        why = "no software canvas";
        return nullptr;
    }
    state->fonts = std::make_unique<engine::FontLibrary>();
    // The renderer is given the canvas and fonts themselves; both live on the heap, so moving the
    // state's pointer leaves them in place.
    state->renderer = std::make_unique<engine::SdlRenderer>(*state->canvas, *state->fonts);
    return std::unique_ptr<SoftwareReference>(new SoftwareReference(std::move(state)));
}

SoftwareReference::SoftwareReference(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here because State is complete only in this file, which its unique_ptr needs to delete
// it.
SoftwareReference::~SoftwareReference() = default;

engine::FontLibrary& SoftwareReference::fonts() {
    return *state_->fonts;
}

std::vector<uint8_t> SoftwareReference::render(const engine::DrawList& list, const engine::GLView& view) {
    engine::DrawList copy;
    for (const engine::DrawCommand& command : list.commands()) {
        engine::DrawCommand& added = copy.add(command.kind);
        // The assignment carries over every field, the texture included, so the replacement must
        // come after it. The caller's list is left as it was.
        added = command;
        added.texture = state_->copyOf(command.texture);
    }
    state_->renderer->render(copy, view);
    return state_->canvas->readRgba();
}

PictureDifference compareRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int tolerance) {
    PictureDifference difference;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
        }
        // Recorded even within the tolerance, so a worst channel above 0 can go with no pixels
        // off.
        difference.worstChannel = std::max(difference.worstChannel, worst);
        if (worst > tolerance) {
            if (difference.pixelsOff++ == 0) {
                // Four bytes make a pixel: at width 64, byte 1044 is pixel 261, which is x = 5, y
                // = 4.
                difference.firstX = static_cast<int>(i / 4) % width;
                difference.firstY = static_cast<int>(i / 4) / width;
            }
        }
    }
    // Only the common length was compared, so a difference in size counts as one more pixel and
    // the pictures cannot pass as equal.
    if (a.size() != b.size()) {
        difference.pixelsOff += 1;
    }
    return difference;
}
