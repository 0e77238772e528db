/*
 * Turns a string, font name and pixel size into a GL texture, drawing it with FreeType only when
 * the store of finished lines has no match. A miss goes from the sized font to a coverage bitmap,
 * then to a two-channel texture whose name and size are kept under the key. GL is called directly,
 * so a context must be current.
 */
#include "engine/gles/GlesTextCache.h"

#include "engine/text/FreeTypeFonts.h"
#include "engine/text/TextLine.h"

#include <vector>

namespace engine {
namespace {

// Enough for every label of the busiest screen several times over.
constexpr size_t kMaxLines = 1024;

GLuint upload(const TextLine::Bitmap& bitmap) {
    // White ink, premultiplied as every texture is: coverage in both channels.
    std::vector<uint8_t> pixels(bitmap.coverage.size() * 2);
    for (size_t i = 0; i < bitmap.coverage.size(); ++i) {
        pixels[i * 2] = bitmap.coverage[i];
        pixels[i * 2 + 1] = bitmap.coverage[i];
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are width * 2 bytes without padding: 3 pixels take 6 bytes, where GL's default
    // alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, bitmap.width, bitmap.height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

} // namespace

GlesTextCache::GlesTextCache(FreeTypeFonts& fonts)
    : fonts_(&fonts), lines_(kMaxLines, [](GLuint texture) { glDeleteTextures(1, &texture); }) {}

GlesTextCache::Line GlesTextCache::get(const std::string& text, const std::string& fontName, int pixelSize) {
    if (text.empty()) {
        return {};
    }
    // The resolved font goes into the key, so names that resolve alike share a line.
    std::string key = lines_.keyOf(fonts_->resolver().resolve(fontName), pixelSize, text);
    if (const Line* kept = lines_.find(key)) {
        return *kept;
    }
    const SizedFont* font = fonts_->font(fontName, pixelSize);
    if (font == nullptr) {
        return {};
    }
    Line line;
    const TextLine::Bitmap bitmap = TextLine::render(*font, text);
    if (!bitmap.coverage.empty()) {
        line.texture = upload(bitmap);
        line.width = bitmap.width;
        line.height = bitmap.height;
    }
    // A line without ink is kept too, with texture 0, so it is not rendered again.
    lines_.add(std::move(key), line);
    return line;
}

} // namespace engine
