#pragma once

#include "engine/core/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class GlesTexture;

// The GL textures alive now, so that a lost context can bring every one of them back, and those
// still waiting to come back.
struct GlesTextureSet {
    std::set<GlesTexture*> live;
    std::set<GlesTexture*> pending;
};

// A GL texture behind an engine texture, and what it was made from: an image file to decode again,
// or pixels kept for a texture made from decoded bytes.
class GlesTexture : public Texture2D::Handle {
public:
    GlesTexture(std::shared_ptr<GlesTextureSet> set, std::string file, std::vector<uint8_t> keptPixels, int width,
                int height);
    ~GlesTexture() override;
    GlesTexture(const GlesTexture&) = delete;
    GlesTexture& operator=(const GlesTexture&) = delete;

    GLuint name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& file() const { return file_; }
    const std::vector<uint8_t>& keptPixels() const { return keptPixels_; }

    // Makes a new GL texture of the pixels (premultiplied, rows from the top) in the current context;
    // false (logged) for a picture larger than the GPU takes.
    bool upload(const uint8_t* rgba);
    // As upload, in parts: a new GL texture of undefined pixels, then rows of it (rgba holds the whole
    // picture).
    bool allocate();
    bool uploadRows(const uint8_t* rgba, int firstRow, int rowCount);
    // GL_MAX_TEXTURE_SIZE, asked once (0 when the GL gives none).
    static int maxSize();
    // The context that held the texture is gone: its name means nothing now and must not be deleted.
    void forget() { name_ = 0; }

    // The GL texture of an engine texture, 0 for a headless one.
    static GLuint of(const Texture2D* texture);

private:
    std::shared_ptr<GlesTextureSet> set_;
    std::string file_;
    std::vector<uint8_t> keptPixels_;
    int width_;
    int height_;
    GLuint name_ = 0;
};

} // namespace engine
