// Sprite sheets come from the art pipeline; a malformed one must never crash the game or leave part
// of itself registered.
#include "engine/core/Ref.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/SpriteSheet.h"
#include "engine/core/Texture2D.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

// Gives the same XML to the sheet parser and to the frame cache, and aborts if they disagree on
// success or on the number of frames. Frames that were loaded are then fetched by name, and
// removing the sheet must leave the cache empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    auto& cache = engine::SpriteFrameCache::getInstance();
    // The cache is shared by all inputs in the process; frames left from an earlier one would
    // upset the counts below.
    cache.reset();

    engine::SpriteSheet sheet;
    std::string error;
    const bool parsed = engine::parseSpriteSheet(xml, sheet, error);

    engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::create("fuzz.png", 64, 64));
    const bool added = cache.addSpriteFramesWithData(xml, texture.get(), "fuzz.plist");
    // A set, because a name that occurs twice in the sheet is expected to count as one cached
    // frame.
    std::set<std::string> names;
    for (const engine::SheetFrame& frame : sheet.frames) {
        names.insert(frame.name);
    }
    // All or nothing, and the same answer as the parser.
    if (added != parsed || (added ? cache.getFrameCount() != names.size() : cache.getFrameCount() != 0) ||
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
    // No main loop runs here to drain the pool, so autoreleased objects would pile up from input
    // to input.
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
