/*
 * Loads sprite sheets and keeps their frames in one process-wide map by name. Both loading paths
 * parse the sheet, make sure there is a texture and end in registerSheet, which checks every frame
 * before it stores the first. Each entry remembers its sheet, so that sheet's frames can be
 * dropped together. A separate set of loaded sheet names makes a repeated file load return early,
 * and two more sets keep missing frames and sheets from being logged twice.
 */
#include "engine/core/SpriteFrameCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteSheet.h"
#include "engine/core/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash, so "v1.2/menu" becomes "v1.2/menu.png"
// and not "v1.png".
std::string withPngExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    static const ProcessState::Registration registration("SpriteFrameCache", ResetRegistry::Level::Engine,
                                                         [] { cache->reset(); });
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (isSheetLoaded(plist)) {
        return true;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(plist);
    if (text.empty()) {
        // An empty file ends here too. The insertion succeeds only the first time, so later calls
        // try the file again and fail without another log line.
        if (missingSheets_.insert(plist).second) {
            Log::error("engine", "sprite sheet \"%s\" is missing", plist.c_str());
        }
        return false;
    }
    SpriteSheet sheet;
    std::string error;
    if (!parseSpriteSheet(text, sheet, error)) {
        Log::error("engine", "sprite sheet \"%s\" rejected: %s", plist.c_str(), error.c_str());
        return false;
    }
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        texturePath =
            sheet.textureFileName.empty() ? withPngExtension(plist) : directoryOf(plist) + sheet.textureFileName;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
    if (texture == nullptr) {
        Log::error("engine", "sprite sheet \"%s\" rejected: no texture \"%s\"", plist.c_str(), texturePath.c_str());
        return false;
    }
    return registerSheet(sheet, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithData(std::string_view xml, Texture2D* texture, const std::string& sheetName) {
    SpriteSheet sheet;
    std::string error;
    if (texture == nullptr) {
        Log::error("engine", "sprite sheet \"%s\" rejected: no texture", sheetName.c_str());
        return false;
    }
    if (!parseSpriteSheet(xml, sheet, error)) {
        Log::error("engine", "sprite sheet \"%s\" rejected: %s", sheetName.c_str(), error.c_str());
        return false;
    }
    return registerSheet(sheet, texture, sheetName);
}

bool SpriteFrameCache::registerSheet(const SpriteSheet& sheet, Texture2D* texture, const std::string& sheetName) {
    const Rect bounds{{0, 0}, texture->getContentSize()};
    // This pass must finish before the next one stores anything, or a bad frame late in the sheet
    // would leave the earlier ones registered. A rotated 30 x 20 frame is checked as 20 wide and
    // 30 high.
    for (const SheetFrame& frame : sheet.frames) {
        const Rect footprint =
            frame.rotated ? Rect{frame.rect.origin, {frame.rect.size.height, frame.rect.size.width}} : frame.rect;
        if (footprint.getMinX() < bounds.getMinX() || footprint.getMinY() < bounds.getMinY() ||
            footprint.getMaxX() > bounds.getMaxX() || footprint.getMaxY() > bounds.getMaxY()) {
            Log::error("engine", "sprite sheet \"%s\" rejected: frame \"%s\" lies outside its %dx%d texture",
                       sheetName.c_str(), frame.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            return false;
        }
    }
    for (const SheetFrame& frame : sheet.frames) {
        addSpriteFrame(
            SpriteFrame::create(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize, frame.name),
            frame.name);
        // addSpriteFrame stores an entry with an empty sheet name, so the owner has to be set
        // after it. The parser refuses empty names, so the entry exists.
        frames_[frame.name].sheet = sheetName;
    }
    sheets_.insert(sheetName);
    return true;
}

// An existing frame of that name is replaced and its sheet name cleared, so removing the old sheet
// later leaves the new frame in place.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) {
        return;
    }
    frames_[name] = Entry{RefPtr<SpriteFrame>(frame), ""};
}

// Forgetting the sheet name as well lets a later call load the file again. Erasing returns the
// next iterator, which keeps the loop valid.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        it = it->second.sheet == plist ? frames_.erase(it) : std::next(it);
    }
    sheets_.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

// The pointer is borrowed: the cache's reference goes when the entry is replaced or removed, so a
// caller that keeps the frame must hold its own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.frame.get();
}

void SpriteFrameCache::reportMissingFrame(const std::string& name) {
    if (missing_.insert(name).second) {
        Log::error("engine", "sprite frame \"%s\" is missing", name.c_str());
    }
}

void SpriteFrameCache::reset() {
    removeSpriteFrames();
    missing_.clear();
    missingSheets_.clear();
}

} // namespace engine
