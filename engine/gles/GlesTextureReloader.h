#pragma once

#include "engine/core/Image.h"
#include "engine/gles/GlesTexture.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Brings the textures of a lost GL context back into the new one without a long frame: files are
// decoded on a worker thread, and each frame uploads rows for no longer than its budget.
class GlesTextureReloader {
public:
    using FileDecoder = bool (*)(const std::string& fullPath, Image& image);

    // Without a decoding thread (a build that has none), files are decoded on the GL thread as their
    // turn comes.
    GlesTextureReloader(std::shared_ptr<GlesTextureSet> set, FileDecoder decoder, bool decodeOnAThread = true);
    ~GlesTextureReloader();
    GlesTextureReloader(const GlesTextureReloader&) = delete;
    GlesTextureReloader& operator=(const GlesTextureReloader&) = delete;

    // Every live texture waits to come back (their old names are forgotten already).
    void begin();
    // On the GL thread: uploads for about `budget` (at least one step) and returns whether textures
    // still wait. A zero budget works until every texture is back.
    bool step(std::chrono::steady_clock::duration budget);
    bool active() const { return !set_->pending.empty(); }
    // Textures back (or given up, logged) since begin.
    size_t reloaded() const { return reloaded_; }
    size_t failed() const { return failed_; }

private:
    struct Upload {
        GlesTexture* texture = nullptr;
        Image image;
        int nextRow = 0;
    };

    // A texture whose pixels are at hand now; false when every waiting one waits for the worker.
    bool startNext();
    // One band of rows of the current upload.
    void uploadBand();
    void finish(bool ok);
    void requestDecode(const std::string& file);
    // With the mutex held; false (and noWorker_ set) when the thread cannot start.
    bool startWorker();
    std::optional<Image> decodeHere(const std::string& file);
    std::optional<std::optional<Image>> takeDecoded(const std::string& file);
    void work();

    std::shared_ptr<GlesTextureSet> set_;
    FileDecoder decoder_;
    std::optional<Upload> current_;
    size_t reloaded_ = 0;
    size_t failed_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> requests_;
    // Decoded files (nothing when the file did not decode), waiting for their upload.
    std::map<std::string, std::optional<Image>> decoded_;
    std::map<std::string, bool> requested_;
    bool stopping_ = false;
    bool noWorker_ = false;
    std::thread worker_;
};

} // namespace engine
