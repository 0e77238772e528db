/*
 * Checks, walks and converts UTF-8 without keeping any state. sequenceLength holds the rules for
 * well-formed text, and step, length and toCodePoints build on it, so they agree on what is
 * malformed. fromCodePoints encodes on its own and refuses the values that sequenceLength would
 * not accept.
 */
#include "engine/core/Utf8.h"

namespace engine {

size_t Utf8::sequenceLength(std::string_view text, size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // Bytes 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and F5
    // upwards would exceed U+10FFFF; all leave the length at 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // Compares with the bytes left rather than adding to `at`, which cannot overflow, and
    // guarantees that the second byte exists.
    if (length == 0 || length > text.size() - at) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // These leads restrict the second byte: E0 and F0 to rule out overlong forms, ED surrogates,
    // and F4 values above U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

size_t Utf8::step(std::string_view text, size_t at) {
    const size_t length = sequenceLength(text, at);
    return length > 0 ? length : 1;
}

size_t Utf8::length(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += step(text, at)) {
        ++count;
    }
    return count;
}

bool Utf8::toCodePoints(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        // The mask drops the length bits of the lead. For E2 82 AC it is 0F, giving 2, then 82,
        // then U+20AC.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        }
        out.push_back(codePoint);
        at += length;
    }
    return true;
}

bool Utf8::fromCodePoints(std::u32string_view codePoints, std::string& out) {
    out.clear();
    for (const char32_t c : codePoints) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: the top bits go into the lead, the low six into the
            // continuation byte.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

} // namespace engine
