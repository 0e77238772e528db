/*
 * Owns one GL texture name, fills it from RGBA pixels and stays listed in a shared set for as long
 * as the object lives.
 */
#include "engine/gles/GlesTexture.h"

namespace engine {

GlesTexture::GlesTexture(std::shared_ptr<GlesTextureSet> set, std::string file, std::vector<uint8_t> keptPixels,
                         int width, int height)
    : set_(std::move(set)), file_(std::move(file)), keptPixels_(std::move(keptPixels)), width_(width), height_(height) {
    // Holding the set by shared pointer keeps it alive until the destructor has taken this texture
    // out again.
    set_->live.insert(this);
}

GlesTexture::~GlesTexture() {
    set_->live.erase(this);
    if (name_ != 0) {
        glDeleteTextures(1, &name_);
    }
}

bool GlesTexture::upload(const uint8_t* rgba) {
    // A repeated upload replaces the former texture, so name() may change and should not be kept
    // across uploads.
    if (name_ != 0) {
        glDeleteTextures(1, &name_);
        name_ = 0;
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

GLuint GlesTexture::of(const Texture2D* texture) {
    // Returns 0 for a null texture or a handle of another type; the renderer skips such quads.
    const auto* handle = texture != nullptr ? dynamic_cast<const GlesTexture*>(texture->getHandle()) : nullptr;
    return handle != nullptr ? handle->name() : 0;
}

} // namespace engine
