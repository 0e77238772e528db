#pragma once

#include "engine/core/Image.h"
#include "engine/core/Texture2D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How image files and bytes become textures. One loader is installed at a time; the default is the
// headless one, which reads sizes from PNG headers and never decodes pixels. The desktop and GLES
// backends install ones that decode and upload, an image file only when it is first drawn.
class TextureLoader {
public:
    struct Loaded {
        int pixelsWide = 0;
        int pixelsHigh = 0;
        std::unique_ptr<Texture2D::Handle> handle;
        // Only the size is known yet: loadFile decodes the file when the texture is first drawn.
        bool decodeOnFirstDraw = false;
    };

    virtual ~TextureLoader() = default;

    // The image file at fullPath; nothing when it is missing or no image.
    virtual std::optional<Loaded> loadFile(const std::string& fullPath) = 0;
    // What the texture cache asks for a file: by default loadFile; a decoding loader reads only the
    // size here and marks the result decodeOnFirstDraw. Nothing when it is missing or no image.
    virtual std::optional<Loaded> openFile(const std::string& fullPath) { return loadFile(fullPath); }
    // Bytes to an image; false when they are no image.
    virtual bool decode(const std::vector<uint8_t>& bytes, Image& image) = 0;
    // A texture made from a decoded image; nothing when that fails.
    virtual std::optional<Loaded> loadImage(const Image& image) = 0;

    // Decodes an image file into pixels, safe on any thread; false when it does not decode.
    using FileDecoder = bool (*)(const std::string& fullPath, Image& image);
    // For decoding a texture's file on a worker thread ahead of its first draw; null when this loader
    // decodes only where it uploads.
    virtual FileDecoder fileDecoder() const { return nullptr; }
    // Decodes image bytes into pixels, safe on any thread; false when they are no image.
    using BytesDecoder = bool (*)(const std::vector<uint8_t>& bytes, Image& image);
    // For decoding downloaded bytes on a worker thread; null when decode() is cheap or must run on
    // the main thread.
    virtual BytesDecoder bytesDecoder() const { return nullptr; }
    // On the main thread: the texture of the pixels fileDecoder() gave for fullPath, made as loadFile
    // would have made it.
    virtual std::optional<Loaded> uploadDecodedFile(const std::string& fullPath, const Image& image);

    static TextureLoader& current();
    // Null puts the headless loader back.
    static void install(std::unique_ptr<TextureLoader> loader);
};

// Reads width and height from a PNG signature and IHDR chunk; false for anything else.
bool readPngSize(const uint8_t* data, size_t length, int& width, int& height);

// The default loader: sizes from PNG headers, no pixels.
class HeadlessTextureLoader : public TextureLoader {
public:
    std::optional<Loaded> loadFile(const std::string& fullPath) override;
    bool decode(const std::vector<uint8_t>& bytes, Image& image) override;
    std::optional<Loaded> loadImage(const Image& image) override;
};

} // namespace engine
