/*
 * Owns one GL texture name together with what is needed to fill it again. The constructor enters
 * the object in the shared set and the destructor takes it out, so code walking the set meets no
 * dead pointers. Storage is made first and rows are copied into it afterwards, either in one go or
 * in bands. A name of 0 means there is no GL texture, and both row uploads and deletion depend on
 * that.
 */
#include "engine/gles/GlesTexture.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {

GlesTexture::GlesTexture(std::shared_ptr<GlesTextureSet> set, std::string file, std::vector<uint8_t> keptPixels,
                         int width, int height)
    : set_(std::move(set)), file_(std::move(file)), keptPixels_(std::move(keptPixels)), width_(width), height_(height) {
    set_->live.insert(this);
}

GlesTexture::~GlesTexture() {
    set_->live.erase(this);
    // A texture released in the middle of a reload must leave pending as well, or the reloader
    // would follow a dangling pointer.
    set_->pending.erase(this);
    if (name_ != 0) {
        glDeleteTextures(1, &name_);
    }
}

int GlesTexture::maxSize() {
    // Asked once (a phone's GPU does not change; many allow only 2048 or 4096 pixels a side), but
    // again while no context could answer.
    static std::atomic<int> size{0};
    // Without an answer from GL value stays 0, and 0 is also the mark for not asked yet, so the
    // next call tries again.
    if (size.load() == 0) {
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        size.store(static_cast<int>(value));
    }
    return size.load();
}

bool GlesTexture::upload(const uint8_t* rgba) {
    return allocate() && uploadRows(rgba, 0, height_);
}

bool GlesTexture::allocate() {
    if (name_ != 0) {
        glDeleteTextures(1, &name_);
        name_ = 0;
    }
    const int limit = maxSize();
    // A limit of 0 means unknown: the size check is skipped and glTexImage2D decides.
    if (limit > 0 && (width_ > limit || height_ > limit)) {
        Log::error("gles", "%s is %d x %d pixels, larger than the GPU's %d a side: not drawn",
                   file_.empty() ? "a decoded image" : file_.c_str(), width_, height_, limit);
        return false;
    }
    glGenTextures(1, &name_);
    if (name_ == 0) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    // Sheets of any size: GLES 2 samples sizes that are no power of two only clamped and unmipmapped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return glGetError() == GL_NO_ERROR;
}

bool GlesTexture::uploadRows(const uint8_t* rgba, int firstRow, int rowCount) {
    // The rows must lie inside the picture: with a height of 100, rows 64 to 99 pass as (64, 36),
    // while (64, 37) is refused.
    if (name_ == 0 || firstRow < 0 || rowCount <= 0 || firstRow + rowCount > height_) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // The source pointer skips the rows before firstRow: at a width of 100, row 64 starts 64 * 400
    // = 25600 bytes in.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width_, rowCount, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba + static_cast<size_t>(firstRow) * rowBytes);
    return glGetError() == GL_NO_ERROR;
}

GLuint GlesTexture::of(const Texture2D* texture) {
    // The cast gives null for a handle of another kind, which ends as 0 just like a missing
    // texture.
    const auto* handle = texture != nullptr ? dynamic_cast<const GlesTexture*>(texture->getHandle()) : nullptr;
    return handle != nullptr ? handle->name() : 0;
}

} // namespace engine
