// Sprite sheets come from the art pipeline; a malformed one must never crash the game or leave part
// of itself registered. A sheet is accepted when it parses and every frame lies inside its texture,
// which is large enough for the seeds, so both accepted and refused sheets are explored.
#include "engine/core/Ref.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/SpriteSheet.h"
#include "engine/core/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

constexpr int kTextureSide = 1024;

bool insideTexture(const engine::SheetFrame& frame) {
    const engine::Rect footprint =
        frame.rotated ? engine::Rect{frame.rect.origin, {frame.rect.size.height, frame.rect.size.width}} : frame.rect;
    return !(footprint.getMinX() < 0 || footprint.getMinY() < 0 || footprint.getMaxX() > kTextureSide ||
             footprint.getMaxY() > kTextureSide);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.reset();

    engine::SpriteSheet sheet;
    std::string error;
    const bool parsed = engine::parseSpriteSheet(xml, sheet, error);

    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::create("fuzz.png", kTextureSide, kTextureSide));
    const bool added = cache.addSpriteFramesWithData(xml, texture.get(), "fuzz.plist");
    std::set<std::string> names;
    for (const engine::SheetFrame& frame : sheet.frames) {
        names.insert(frame.name);
    }
    const bool fits = std::all_of(sheet.frames.begin(), sheet.frames.end(), insideTexture);
    // All or nothing: accepted exactly when it parses and fits.
    if (added != (parsed && fits) || (added ? cache.getFrameCount() != names.size() : cache.getFrameCount() != 0) ||
        (!parsed && error.empty())) {
        std::abort();
    }
    for (const std::string& name : names) {
        const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (frame == nullptr || frame->getOriginalSize().width < 0 || frame->getOriginalSize().height < 0) {
            std::abort();
        }
        (void)frame->getQuadRect();
    }
    cache.removeSpriteFramesFromFile("fuzz.plist");
    if (cache.getFrameCount() != 0 || cache.isSheetLoaded("fuzz.plist")) {
        std::abort();
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
