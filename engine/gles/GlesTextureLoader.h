#pragma once

#include "engine/core/BackgroundTask.h"
#include "engine/core/TextureLoader.h"
#include "engine/gles/GlesTexture.h"
#include "engine/gles/GlesTextureReloader.h"

#include <chrono>
#include <memory>

namespace engine {

// Decodes PNG files (read through FileUtils, so from the APK on a phone) and bytes with libpng,
// premultiplies their alpha, and uploads them into the current GL context; a file opened through
// the texture cache is decoded when it is first drawn. Every texture it made can be brought back
// after the context was lost. Images handed in straight are premultiplied on their way in.
class GlesTextureLoader : public TextureLoader {
public:
    // Files come back after a lost context decoded on a thread of their own where the build has threads.
    explicit GlesTextureLoader(bool decodeOnAThread = BackgroundTask::threadsBuiltIn());

    std::optional<Loaded> loadFile(const std::string& fullPath) override;
    std::optional<Loaded> openFile(const std::string& fullPath) override;
    bool decode(const std::vector<uint8_t>& bytes, Image& image) override;
    std::optional<Loaded> loadImage(const Image& image) override;
    FileDecoder fileDecoder() const override;
    BytesDecoder bytesDecoder() const override;
    std::optional<Loaded> uploadDecodedFile(const std::string& fullPath, const Image& image) override;

    // The context went away with every texture in it; a new one is current. Every texture still
    // alive waits to be uploaded again, over the frames that follow (continueReload).
    void beginReload();
    // Uploads for about `budget` of this frame; true while textures still wait.
    bool continueReload(std::chrono::steady_clock::duration budget);
    bool reloading() const { return reloader_.active(); }
    // beginReload, then all of it at once: how many textures came back.
    size_t reloadAfterContextLoss();
    // The context is gone and none replaces it yet: no texture may delete its old GL name.
    void forgetAll();
    size_t liveTextureCount() const { return set_->live.size(); }

private:
    std::shared_ptr<GlesTextureSet> set_;
    GlesTextureReloader reloader_;
};

} // namespace engine
