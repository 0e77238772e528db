/*
 * Works through the set of pending textures on the GL thread, while a worker decodes their files.
 * Paths go to the worker through requests_, images come back through decoded_, and one mutex
 * guards both. Each step picks a texture whose pixels are ready and uploads it band by band;
 * current_ carries a half-finished picture over to the next step. Success and failure both take
 * the texture out of pending, which is what ends the reload.
 */
#include "engine/gles/GlesTextureReloader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kTag = "GlesTextureReloader";
// About a millisecond of upload on a slow GPU driver: the budget is checked between bands.
constexpr size_t kBandBytes = 256 * 1024;

size_t bytesOf(const GlesTexture& texture) {
    return static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4;
}

} // namespace

GlesTextureReloader::GlesTextureReloader(std::shared_ptr<GlesTextureSet> set, FileDecoder decoder, bool decodeOnAThread)
    : set_(std::move(set)), decoder_(decoder), noWorker_(!decodeOnAThread) {}

GlesTextureReloader::~GlesTextureReloader() {
    {
        // The lock must be released before join: a worker in the middle of a decode needs the
        // mutex once more before it can see stopping_ and return.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        requests_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void GlesTextureReloader::begin() {
    set_->pending = set_->live;
    // A half-uploaded picture belongs to the old context; its texture, if alive, is pending again
    // and starts from row 0.
    current_.reset();
    reloaded_ = 0;
    failed_ = 0;
    for (GlesTexture* texture : set_->pending) {
        if (!texture->file().empty()) {
            requestDecode(texture->file());
        }
    }
}

bool GlesTextureReloader::step(std::chrono::steady_clock::duration budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const bool untilDone = budget <= std::chrono::steady_clock::duration::zero();
    bool uploaded = false;
    while (active()) {
        // The texture may have been destroyed between two steps. Its destructor erased it from
        // pending, so the pointer is looked up there before anything follows it.
        if (current_ && set_->pending.count(current_->texture) == 0) {
            // Released while it came back.
            current_.reset();
        }
        if (!current_ && !startNext()) {
            if (!untilDone) {
                break;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            // The worker may have notified just before this lock was taken, so the wait is timed
            // and the loop looks again after 5 ms at the latest.
            wake_.wait_for(lock, std::chrono::milliseconds(5));
            continue;
        }
        // Only a step that has already uploaded something puts a big picture off, so one that
        // comes first still makes progress. 256 x 256 pixels are exactly one band and pass; 512 x
        // 512 wait for the next step.
        if (!untilDone && current_ && current_->nextRow == 0 && uploaded && bytesOf(*current_->texture) > kBandBytes) {
            // Making room for a big picture can take the driver most of a frame by itself.
            break;
        }
        // startNext also returns true after giving a texture up, and then current_ is empty.
        if (current_) {
            uploadBand();
            uploaded = true;
        }
        if (!untilDone && std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
    return active();
}

bool GlesTextureReloader::startNext() {
    for (GlesTexture* texture : set_->pending) {
        Upload upload;
        upload.texture = texture;
        if (!texture->file().empty()) {
            // The outer optional tells whether the file has been answered, the inner one whether
            // it decoded.
            std::optional<std::optional<Image>> decoded = takeDecoded(texture->file());
            if (!decoded && noWorker_) {
                decoded.emplace(decodeHere(texture->file()));
            }
            if (!decoded) {
                // Asked once per file: a second texture of the same file asks again here.
                requestDecode(texture->file());
                continue;
            }
            // Bands are cut by the texture's own size, so an image of another size would be read
            // with the wrong row length or past its end.
            if (!*decoded || (*decoded)->width != texture->width() || (*decoded)->height != texture->height()) {
                current_ = std::move(upload);
                finish(false);
                return true;
            }
            upload.image = std::move(**decoded);
        }
        current_ = std::move(upload);
        return true;
    }
    return false;
}

void GlesTextureReloader::uploadBand() {
    GlesTexture& texture = *current_->texture;
    const uint8_t* pixels = texture.file().empty() ? texture.keptPixels().data() : current_->image.rgba.data();
    if (current_->nextRow == 0 && !texture.allocate()) {
        finish(false);
        return;
    }
    const size_t rowBytes = static_cast<size_t>(texture.width()) * 4;
    // At a width of 1024 a row is 4096 bytes and a band 64 rows; a height of 1000 takes 15 such
    // bands and a last one of 40. A row larger than a band still goes up whole, and the inner max
    // keeps a zero width from dividing by zero.
    const int rows = std::min(texture.height() - current_->nextRow,
                              std::max(1, static_cast<int>(kBandBytes / std::max<size_t>(rowBytes, 1))));
    if (!texture.uploadRows(pixels, current_->nextRow, rows)) {
        finish(false);
        return;
    }
    current_->nextRow += rows;
    if (current_->nextRow >= texture.height()) {
        finish(true);
    }
}

void GlesTextureReloader::finish(bool ok) {
    GlesTexture* texture = current_->texture;
    if (ok) {
        ++reloaded_;
    } else {
        ++failed_;
        Log::error(kTag, "%s did not come back after the GL context was lost",
                   texture->file().empty() ? "a decoded image" : texture->file().c_str());
    }
    set_->pending.erase(texture);
    current_.reset();
}

void GlesTextureReloader::requestDecode(const std::string& file) {
    if (noWorker_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // An entry in requested_ stays true from queueing until the decode ends, so textures
        // sharing a file cause one decode at a time.
        if (requested_[file] || decoded_.count(file) != 0) {
            return;
        }
        // The thread starts with the first request. It blocks on the mutex held here until the
        // request is queued.
        if (!worker_.joinable() && !startWorker()) {
            return;
        }
        requested_[file] = true;
        requests_.push_back(file);
    }
    wake_.notify_all();
}

bool GlesTextureReloader::startWorker() {
    try {
        worker_ = std::thread([this] { work(); });
        return true;
    } catch (const std::system_error& error) {
        Log::warn(kTag, "no thread to decode on (%s); files are decoded as they are uploaded", error.what());
    }
    // Nothing would ever answer a request: the GL thread decodes each file when its turn comes.
    noWorker_ = true;
    return false;
}

std::optional<Image> GlesTextureReloader::decodeHere(const std::string& file) {
    Image image;
    if (!decoder_(file, image)) {
        return std::nullopt;
    }
    return image;
}

std::optional<std::optional<Image>> GlesTextureReloader::takeDecoded(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = decoded_.find(file);
    if (found == decoded_.end()) {
        return std::nullopt;
    }
    std::optional<Image> image = std::move(found->second);
    decoded_.erase(found);
    // Returning wraps the image once more: a failed decode arrives as a set outer optional with
    // nothing inside, not as unanswered.
    return image;
}

void GlesTextureReloader::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
        if (stopping_) {
            return;
        }
        const std::string file = std::move(requests_.front());
        requests_.pop_front();
        // Decoding runs unlocked, so the GL thread can queue files and collect images meanwhile.
        lock.unlock();
        std::optional<Image> image(Image{});
        if (!decoder_(file, *image)) {
            image.reset();
        }
        lock.lock();
        // Both maps change under one lock; in between, the file would look neither requested nor
        // decoded and could be queued twice.
        requested_.erase(file);
        decoded_[file] = std::move(image);
        wake_.notify_all();
    }
}

} // namespace engine
