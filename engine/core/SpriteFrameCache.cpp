/*
 * Keeps sprite frames by name and remembers which sheet each came from, so that a sheet can be
 * dropped as a whole. Loading from a file gathers the main sheet and its parts as pieces, each
 * parsed and paired with a texture, and hands them together to registerSheet; loading from data
 * builds a single piece and takes the same last step. The maps of frames and sheets change only
 * once every piece has been read and checked, so a rejected sheet leaves both as they were.
 * Missing names go into sets that also keep each from being logged twice.
 */
#include "engine/core/SpriteFrameCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteSheet.h"
#include "engine/core/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash, so a file name can be appended directly: "ui/main.plist" gives "ui/",
// and a path without a slash gives "".
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot counts only after the last slash: "ui/main.plist" becomes "ui/main.png", while
    // "v1.2/main" keeps its directory and becomes "v1.2/main.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

} // namespace

// One parsed sheet with its texture, held until registration. textureFile stays empty for a sheet
// made from data, which has no file to list.
struct SpriteFrameCache::Piece {
    SpriteSheet sheet;
    RefPtr<Texture2D> texture;
    std::string textureFile;
};

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit. Being static, it can be used by the reset callback without a capture.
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
    std::vector<Piece> pieces(1);
    std::string error;
    if (!loadPiece(plist, textureFile, pieces.front(), error)) {
        // An empty error means the sheet file was not found, which loadPiece has reported itself.
        if (!error.empty()) {
            Log::error("engine", "sprite sheet \"%s\" rejected: %s", plist.c_str(), error.c_str());
        }
        return false;
    }
    for (const std::string& part : pieces.front().sheet.parts) {
        Piece& piece = pieces.emplace_back();
        const std::string partFile = directoryOf(plist) + part;
        error.clear();
        const bool loaded = loadPiece(partFile, "", piece, error);
        // Parts go one level deep only. This also stops a sheet that lists itself from loading
        // without end.
        if (!loaded || !piece.sheet.parts.empty()) {
            const std::string why = loaded ? "lists parts of its own" : error.empty() ? "is missing" : error;
            Log::error("engine", "sprite sheet \"%s\" rejected: its part \"%s\" %s", plist.c_str(), partFile.c_str(),
                       why.c_str());
            return false;
        }
    }
    return registerSheet(pieces, plist);
}

bool SpriteFrameCache::loadPiece(const std::string& plist, const std::string& textureFile, Piece& piece,
                                 std::string& error) {
    const std::string text = FileUtils::getInstance().getStringFromFile(plist);
    // An empty file is treated like an absent one. The insert succeeds only for a name not yet in
    // the set, so repeated attempts log once.
    if (text.empty()) {
        if (missingSheets_.insert(plist).second) {
            Log::error("engine", "sprite sheet \"%s\" is missing", plist.c_str());
        }
        error.clear();
        return false;
    }
    if (!parseSpriteSheet(text, piece.sheet, error)) {
        return false;
    }
    piece.textureFile = textureFile;
    // The caller's texture file comes first, then the one the sheet names, then the sheet's own
    // name with ".png". For "ui/main.plist" naming "atlas.png" that is "ui/atlas.png"; the
    // caller's path is used as given, with no directory added.
    if (piece.textureFile.empty()) {
        piece.textureFile = piece.sheet.textureFileName.empty() ? withPngExtension(plist)
                                                                : directoryOf(plist) + piece.sheet.textureFileName;
    }
    piece.texture = TextureCache::getInstance().addImage(piece.textureFile);
    if (piece.texture == nullptr) {
        error = "no texture \"" + piece.textureFile + "\"";
        return false;
    }
    return true;
}

// Unlike loading from a file, this does not stop when the name is already registered: frames of
// the same name are replaced, and earlier ones absent from the new text stay under the sheet.
bool SpriteFrameCache::addSpriteFramesWithData(std::string_view xml, Texture2D* texture, const std::string& sheetName) {
    std::vector<Piece> pieces(1);
    std::string error;
    if (texture == nullptr) {
        Log::error("engine", "sprite sheet \"%s\" rejected: no texture", sheetName.c_str());
        return false;
    }
    if (!parseSpriteSheet(xml, pieces.front().sheet, error)) {
        Log::error("engine", "sprite sheet \"%s\" rejected: %s", sheetName.c_str(), error.c_str());
        return false;
    }
    pieces.front().texture = texture;
    return registerSheet(pieces, sheetName);
}

bool SpriteFrameCache::registerSheet(const std::vector<Piece>& pieces, const std::string& sheetName) {
    // Checks the frames of all pieces before the first is added; merging this loop with the next
    // would leave part of a sheet registered when a later frame fails.
    for (const Piece& piece : pieces) {
        Texture2D* texture = piece.texture.get();
        const Rect bounds{{0, 0}, texture->getContentSize()};
        for (const SheetFrame& frame : piece.sheet.frames) {
            // The rectangle's size is upright, so a rotated frame swaps its sides: 30x50 at (10,
            // 20) covers x 10 to 60 and y 20 to 50 in the texture.
            const Rect footprint =
                frame.rotated ? Rect{frame.rect.origin, {frame.rect.size.height, frame.rect.size.width}} : frame.rect;
            if (footprint.getMinX() < bounds.getMinX() || footprint.getMinY() < bounds.getMinY() ||
                footprint.getMaxX() > bounds.getMaxX() || footprint.getMaxY() > bounds.getMaxY()) {
                Log::error("engine", "sprite sheet \"%s\" rejected: frame \"%s\" lies outside its %dx%d texture",
                           sheetName.c_str(), frame.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
                return false;
            }
        }
    }
    std::vector<std::string> textures;
    for (const Piece& piece : pieces) {
        for (const SheetFrame& frame : piece.sheet.frames) {
            addSpriteFrame(SpriteFrame::create(piece.texture.get(), frame.rect, frame.rotated, frame.offset,
                                               frame.originalSize, frame.name),
                           frame.name);
            // Must follow addSpriteFrame, which stores the entry with an empty sheet name. A name
            // already defined by another sheet passes to this one.
            frames_[frame.name].sheet = sheetName;
        }
        if (!piece.textureFile.empty()) {
            textures.push_back(piece.textureFile);
        }
    }
    // Stored even when the list is empty, because isSheetLoaded looks only for the key.
    sheets_[sheetName] = std::move(textures);
    return true;
}

std::vector<std::string> SpriteFrameCache::getSheetTextures(const std::string& plist) const {
    const auto found = sheets_.find(plist);
    return found == sheets_.end() ? std::vector<std::string>{} : found->second;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) {
        return;
    }
    // Replaces an earlier frame of this name and its link to a sheet, so removing that sheet later
    // leaves this frame in place.
    frames_[name] = Entry{RefPtr<SpriteFrame>(frame), ""};
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // erase returns the iterator after the removed entry, which keeps the walk valid. Only the
        // cache's reference goes: a sprite showing the frame holds its own.
        it = it->second.sheet == plist ? frames_.erase(it) : std::next(it);
    }
    sheets_.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

// The pointer is borrowed from the cache; a caller that needs the frame after its removal must
// hold a reference. Looking up with find adds no entry for an unknown name.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.frame.get();
}

void SpriteFrameCache::reportMissingFrame(const std::string& name) {
    if (missing_.insert(name).second) {
        Log::error("engine", "sprite frame \"%s\" is missing", name.c_str());
    }
}

// Clearing the miss sets also lets a name reported before be logged again; removeSpriteFrames
// alone leaves them untouched.
void SpriteFrameCache::reset() {
    removeSpriteFrames();
    missing_.clear();
    missingSheets_.clear();
}

} // namespace engine
