#pragma once

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// An image ready to draw: its key (the full path, or a name for decoded bytes), its size in pixels and
// the backend's own object. Headless textures have a size and no backend object.
class Texture2D : public Ref {
public:
    // What a renderer keeps per texture (a GPU texture, a surface); the backend derives from it.
    class Handle {
    public:
        virtual ~Handle() = default;
    };

    // Autoreleased; null for an empty size.
    static Texture2D* create(const std::string& key, int pixelsWide, int pixelsHigh,
                             std::unique_ptr<Handle> handle = nullptr);
    // A texture of the image file at fullPath whose size came from its header: the installed loader
    // decodes it the first time a renderer asks for its handle, so a registered sheet costs no pixels
    // until something shows it. Autoreleased; null for an empty size.
    static Texture2D* createDecodedOnFirstDraw(const std::string& fullPath, int pixelsWide, int pixelsHigh);

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const { return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)}; }
    // Decodes a texture made by createDecodedOnFirstDraw on the first call; null when it has no
    // pixels (headless, or its file could not be decoded, which is logged and listed once).
    Handle* getHandle() const;
    // Whether the pixels are still to be decoded.
    bool isDecodePending() const { return decodePending_; }
    // Starts decoding a pending texture's file on a worker thread, when the installed loader can, so
    // that its first draw only uploads. Nothing for any other texture or when already started.
    void decodeAhead() const;
    bool isDecodingAhead() const { return decodedAhead_.valid(); }
    // Drops the decoded pixels (the backend's object) of a texture made by createDecodedOnFirstDraw,
    // which its file gives back on the next draw, as after a lost context. False for any other
    // texture and for one holding no pixels now.
    bool releasePixels();
    bool hasPixels() const { return handle_ != nullptr; }

    Texture2D() = default;
    bool init(const std::string& key, int pixelsWide, int pixelsHigh, std::unique_ptr<Handle> handle);

private:
    void decodeNow() const;
    bool uploadDecodedAhead() const;

    std::string key_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    // Filled in by the first getHandle of a texture decoded on first draw; drawing is what asks.
    mutable std::unique_ptr<Handle> handle_;
    mutable bool decodePending_ = false;
    // Made from a file that can be decoded again: only such a texture may give its pixels up.
    bool fromFile_ = false;
    // The worker's pixels; waited for by the first draw, or by the destructor if nothing drew it.
    mutable std::future<std::optional<Image>> decodedAhead_;
};

} // namespace engine
