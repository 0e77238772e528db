#pragma once

#include "engine/core/TextureLoader.h"
#include "engine/gles/GlesTexture.h"

#include <memory>

namespace engine {

// Decodes PNG files (read through FileUtils, so from the APK on a phone) and bytes with libpng and
// uploads them into the current GL context; a file opened through the texture cache is decoded when
// it is first drawn. Every texture it made can be brought back after the context was lost.
class GlesTextureLoader : public TextureLoader {
public:
    GlesTextureLoader() : set_(std::make_shared<GlesTextureSet>()) {}

    std::optional<Loaded> loadFile(const std::string& fullPath) override;
    std::optional<Loaded> openFile(const std::string& fullPath) override;
    bool decode(const std::vector<uint8_t>& bytes, Image& image) override;
    std::optional<Loaded> loadImage(const Image& image) override;
    FileDecoder fileDecoder() const override;
    BytesDecoder bytesDecoder() const override;
    std::optional<Loaded> uploadDecodedFile(const std::string& fullPath, const Image& image) override;

    // The context went away with every texture in it; a new one is current. Uploads every texture
    // still alive again and returns how many came back.
    size_t reloadAfterContextLoss();
    size_t liveTextureCount() const { return set_->live.size(); }

private:
    std::shared_ptr<GlesTextureSet> set_;
};

} // namespace engine
