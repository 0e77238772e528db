#include "engine/core/Texture2D.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& key, int pixelsWide, int pixelsHigh, std::unique_ptr<Handle> handle) {
    return createAutoreleased<Texture2D>(key, pixelsWide, pixelsHigh, std::move(handle));
}

bool Texture2D::init(const std::string& key, int pixelsWide, int pixelsHigh, std::unique_ptr<Handle> handle) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    key_ = key;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    handle_ = std::move(handle);
    return true;
}

} // namespace engine
