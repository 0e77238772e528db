/*
 * Turns lines of text into GL textures and keeps them for reuse. get() looks a line up in byKey_,
 * whose iterators point into the list recent_, ordered from most to least recently asked for; a
 * miss renders the line, puts it in front and drops the last entry once the limit is passed. Both
 * containers must change together.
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
    // Each pixel is a pair: luminance stays 255 and alpha takes the coverage, so multiplying by
    // the vertex colour tints the glyphs.
    std::vector<uint8_t> pixels(bitmap.coverage.size() * 2, 255);
    for (size_t i = 0; i < bitmap.coverage.size(); ++i) {
        pixels[i * 2 + 1] = bitmap.coverage[i];
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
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

GlesTextCache::~GlesTextCache() {
    clear(true);
}

void GlesTextCache::contextLost() {
    clear(false);
}

// Textures are deleted only while their context lives; after a loss the names are simply
// forgotten.
void GlesTextCache::clear(bool deleteTextures) {
    for (const Entry& entry : recent_) {
        if (deleteTextures && entry.line.texture != 0) {
            glDeleteTextures(1, &entry.line.texture);
        }
    }
    recent_.clear();
    byKey_.clear();
}

GlesTextCache::Line GlesTextCache::get(const std::string& text, const std::string& fontName, int pixelSize) {
    if (text.empty()) {
        return {};
    }
    // Keyed by the face, not the name: a name draws with another face once the text language changes.
    const FontFace& face = fonts_->resolver().resolve(fontName);
    // Face 0 of a.ttf at 24 pixels with the text Hi gives the key a.ttf#0@24|Hi.
    std::string key = face.file;
    key += '#';
    key += std::to_string(face.index);
    key += '@';
    key += std::to_string(pixelSize);
    key += '|';
    key += text;
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
        // Splicing moves the node without invalidating the iterators held in byKey_.
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->line;
    }
    const SizedFont* font = fonts_->font(fontName, pixelSize);
    // A missing font is not cached, so the next call asks for it again.
    if (font == nullptr) {
        return {};
    }
    // A line without ink (only blanks) is kept as empty, so it is not drawn again every frame.
    Line line;
    const TextLine::Bitmap bitmap = TextLine::render(*font, text);
    if (!bitmap.coverage.empty()) {
        line.texture = upload(bitmap);
        line.width = bitmap.width;
        line.height = bitmap.height;
    }
    recent_.push_front({std::move(key), line});
    byKey_[recent_.front().key] = recent_.begin();
    if (recent_.size() > kMaxLines) {
        if (recent_.back().line.texture != 0) {
            glDeleteTextures(1, &recent_.back().line.texture);
        }
        // The map entry goes first, because its key is read from the list entry that pop_back
        // destroys.
        byKey_.erase(recent_.back().key);
        recent_.pop_back();
    }
    return line;
}

} // namespace engine
