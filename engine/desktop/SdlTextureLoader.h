#pragma once

#include "engine/core/TextureLoader.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// Decodes PNG files and bytes with libpng and uploads them to the canvas's renderer; a file opened
// through the texture cache is decoded when it is first drawn. A picture whose header claims more
// pixels than a texture can hold is not decoded and counts as missing.
class SdlTextureLoader : public TextureLoader {
public:
    // renderer must outlive every texture this loader makes.
    explicit SdlTextureLoader(SDL_Renderer* renderer) : renderer_(renderer) {}

    std::optional<Loaded> loadFile(const std::string& fullPath) override;
    std::optional<Loaded> openFile(const std::string& fullPath) override;
    bool decode(const std::vector<uint8_t>& bytes, Image& image) override;
    std::optional<Loaded> loadImage(const Image& image) override;
    FileDecoder fileDecoder() const override;
    BytesDecoder bytesDecoder() const override;
    std::optional<Loaded> uploadDecodedFile(const std::string& fullPath, const Image& image) override;

private:
    bool fitsTexture(const uint8_t* header, size_t length, const std::string& what) const;
    // The size from the file's header when a texture can hold it.
    std::optional<Loaded> readSize(const std::string& fullPath) const;
    std::optional<Loaded> upload(SDL_Surface* surface, const std::string& what);

    // Whether the renderer blends premultiplied pixels; asked once.
    bool premultiplies();

    SDL_Renderer* renderer_;
    int premultiplies_ = -1;
};

} // namespace engine
