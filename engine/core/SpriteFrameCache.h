#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpriteSheet;

// Every loaded sprite frame by name, and which sheet file defined it.
//
// A missing frame is a packaging error: creators of sprites, buttons and animations report it with
// reportMissingFrame, which logs it once and lists it so tests can assert the list is empty.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads a property-list sheet found through the search paths. Its texture is the one the sheet
    // names, next to the sheet, or else the sheet's name with ".png". The parts it lists, beside it,
    // load with it, each with its own texture found the same way, and count as this sheet. Loading a
    // sheet again does nothing. False, with nothing registered and the reason logged, when the sheet,
    // a part or a texture is missing or malformed, a part lists parts of its own, or a frame reaches
    // past its texture's edge (a rotated one lies across).
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The same from sheet text and a texture, registered under sheetName.
    bool addSpriteFramesWithData(std::string_view xml, Texture2D* texture, const std::string& sheetName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Removes the frames that sheet defined (not those a later sheet redefined).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }
    // The texture files of a loaded sheet and its parts; empty for one made from data.
    std::vector<std::string> getSheetTextures(const std::string& plist) const;

    // Null when missing; plain look-ups are not reported as misses.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    size_t getFrameCount() const { return frames_.size(); }

    void reportMissingFrame(const std::string& name);
    const std::set<std::string>& getMissingFrames() const { return missing_; }
    // Sheets whose file was asked for and not found.
    const std::set<std::string>& getMissingSheets() const { return missingSheets_; }
    // Empties the cache and the miss lists (tests).
    void reset();

private:
    SpriteFrameCache() = default;
    // One sheet file read, with the texture it names; the reason in error when either is missing or bad.
    struct Piece;
    bool loadPiece(const std::string& plist, const std::string& textureFile, Piece& piece, std::string& error);
    // Registers every frame of the pieces under the sheet's name, so the sheet can be removed whole;
    // nothing when one frame lies outside its texture (logged).
    bool registerSheet(const std::vector<Piece>& pieces, const std::string& sheetName);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;
    };
    std::map<std::string, Entry, std::less<>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_; // sheet -> its texture files
    std::set<std::string> missing_;
    std::set<std::string> missingSheets_;
};

} // namespace engine
