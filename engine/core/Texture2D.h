#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Size.h"

#include <memory>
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

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const { return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)}; }
    Handle* getHandle() const { return handle_.get(); }

    Texture2D() = default;
    bool init(const std::string& key, int pixelsWide, int pixelsHigh, std::unique_ptr<Handle> handle);

private:
    std::string key_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    std::unique_ptr<Handle> handle_;
};

} // namespace engine
