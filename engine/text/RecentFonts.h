#pragma once

#include "engine/text/FontResolver.h"

#include <algorithm>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine {

// Faces opened at whole pixel sizes by whichever font library a renderer uses. A CJK collection is
// large to open, so the most recently used sizes stay open (a few dozen at most), and a face that
// failed once is not tried again.
template <typename Font> class RecentFonts {
public:
    static constexpr int kMaxPixelSize = 512;
    // Opens a face at a size already clamped; nothing when it cannot (the opener logs why).
    using Opener = std::function<std::optional<Font>(const FontFace& face, int pixelSize)>;
    using Closer = std::function<void(Font& font)>;

    explicit RecentFonts(Closer close) : close_(std::move(close)) {}
    ~RecentFonts() {
        for (Entry& entry : recent_) {
            close_(entry.font);
        }
    }
    RecentFonts(const RecentFonts&) = delete;
    RecentFonts& operator=(const RecentFonts&) = delete;

    // The face at a pixel size clamped to 1..512; null when it cannot open.
    Font* get(const FontFace& face, int pixelSize, const Opener& open) {
        if (face.empty()) {
            return nullptr;
        }
        const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
        const std::string faceKey = face.file + '#' + std::to_string(face.index);
        const std::string key = faceKey + '@' + std::to_string(size);
        if (const auto found = byKey_.find(key); found != byKey_.end()) {
            recent_.splice(recent_.begin(), recent_, found->second);
            return &found->second->font;
        }
        if (failed_.count(faceKey) != 0) {
            return nullptr;
        }
        std::optional<Font> opened = open(face, size);
        if (!opened) {
            failed_.insert(faceKey);
            return nullptr;
        }
        recent_.push_front({key, std::move(*opened)});
        byKey_[key] = recent_.begin();
        if (recent_.size() > kMaxOpen) {
            close_(recent_.back().font);
            byKey_.erase(recent_.back().key);
            recent_.pop_back();
        }
        return &recent_.front().font;
    }

private:
    static constexpr size_t kMaxOpen = 48;

    struct Entry {
        std::string key;
        Font font;
    };

    Closer close_;
    std::list<Entry> recent_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> byKey_;
    std::unordered_set<std::string> failed_;
};

} // namespace engine
