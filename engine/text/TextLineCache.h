#pragma once

#include "engine/text/FontResolver.h"

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// The renderers' lines of text, drawn once into a texture of the backend's kind and kept while they
// are drawn; the least recently drawn go first once the cache holds its capacity. A line that could
// not be drawn is kept with an empty texture, so that it is not tried again every frame.
template <typename Texture> class TextLineCache {
public:
    struct Line {
        Texture texture{};
        int width = 0;
        int height = 0;
    };
    using Release = std::function<void(Texture)>;

    TextLineCache(size_t capacity, Release release) : capacity_(capacity), release_(std::move(release)) {}
    ~TextLineCache() { clear(true); }
    TextLineCache(const TextLineCache&) = delete;
    TextLineCache& operator=(const TextLineCache&) = delete;

    // Keyed by the face, not the font's name: a name draws with another face once the text language
    // changes.
    static std::string keyOf(const FontFace& face, int pixelSize, const std::string& text) {
        std::string key = face.file;
        key += '#';
        key += std::to_string(face.index);
        key += '@';
        key += std::to_string(pixelSize);
        key += '|';
        key += text;
        return key;
    }

    // The kept line, now the most recently drawn; null when there is none.
    const Line* find(const std::string& key) {
        const auto found = byKey_.find(key);
        if (found == byKey_.end()) {
            return nullptr;
        }
        recent_.splice(recent_.begin(), recent_, found->second);
        return &found->second->line;
    }

    void add(std::string key, const Line& line) {
        recent_.push_front({std::move(key), line});
        byKey_[recent_.front().key] = recent_.begin();
        if (recent_.size() > capacity_) {
            releaseTexture(recent_.back().line);
            byKey_.erase(recent_.back().key);
            recent_.pop_back();
        }
    }

    // Forgets every line; without release when the textures have gone already (a lost context).
    void clear(bool release) {
        if (release) {
            for (const Entry& entry : recent_) {
                releaseTexture(entry.line);
            }
        }
        recent_.clear();
        byKey_.clear();
    }

    size_t size() const { return recent_.size(); }

private:
    struct Entry {
        std::string key;
        Line line;
    };

    void releaseTexture(const Line& line) const {
        if (line.texture != Texture{}) {
            release_(line.texture);
        }
    }

    size_t capacity_;
    Release release_;
    std::list<Entry> recent_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> byKey_;
};

} // namespace engine
