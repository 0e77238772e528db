#include "ui/SmartTextMarkup.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace {

constexpr std::u32string_view kOpen = U"{tag=\"";
constexpr std::u32string_view kClose = U"\"}";
constexpr std::u32string_view kEnd = U"{/tag}";

} // namespace

std::optional<SmartTextMarkup::Parsed> SmartTextMarkup::parse(const std::string& text) {
    std::u32string working;
    if (!engine::Utf8::toCodePoints(text, working)) {
        engine::Log::warn("ui", "text is not UTF-8; the previous text stays");
        return std::nullopt;
    }
    Parsed parsed;
    bool malformed = false;
    size_t lastEnd = 0;
    for (size_t p = working.find(kOpen); p != std::u32string::npos; p = working.find(kOpen)) {
        // An opening marker inside an earlier span (nesting, or one the removals just put together) would
        // move that span's letters after its indices were taken.
        if (p < lastEnd) {
            malformed = true;
            break;
        }
        working.erase(p, kOpen.size());
        // Both markers belong to this span, so they are looked for after its start only: one earlier in
        // the text would give a span that ends before it begins.
        const size_t close = working.find(kClose, p);
        if (close == std::u32string::npos) {
            malformed = true;
            break;
        }
        const std::u32string name = working.substr(p, close - p);
        working.erase(p, close - p + kClose.size());
        const size_t end = working.find(kEnd, p);
        if (end == std::u32string::npos) {
            malformed = true;
            break;
        }
        working.erase(end, kEnd.size());
        SmartText::Tag tag;
        if (!engine::Utf8::fromCodePoints(name, tag.name)) {
            malformed = true;
            break;
        }
        tag.start = static_cast<int>(p);
        tag.end = static_cast<int>(end);
        parsed.tags.push_back(std::move(tag));
        lastEnd = end;
    }
    if (malformed || !engine::Utf8::fromCodePoints(working, parsed.shown)) {
        engine::Log::warn("ui", "malformed markup in a SmartText");
        parsed.shown = ERROR_TEXT;
        parsed.tags.clear();
    }
    return parsed;
}
