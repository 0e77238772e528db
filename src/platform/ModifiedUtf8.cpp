/*
 * Converts between standard UTF-8 and the modified form used by JNI. Each direction returns plain
 * ASCII unchanged and otherwise decodes one code point at a time with decodeOne, then appends it
 * in the target form. Invalid input never stops a conversion: it becomes U+FFFD and decoding goes
 * on. decodeOne returns a length of at least 1, so both loops always advance.
 */
#include "platform/ModifiedUtf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    size_t length;
};

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// One sequence at text[at]. The modified form has no four-byte sequences, carries surrogates as
// ordinary three-byte sequences and allows the overlong C0 80 for U+0000. An invalid byte decodes to
// U+FFFD with length 1, so decoding resumes at the next byte.
Decoded decodeOne(const std::string& text, size_t at, bool modified) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    size_t length = 0;
    char32_t codePoint = 0;
    // The lowest code point that needs this length; anything smaller is an overlong encoding and
    // is rejected below.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0 && !modified) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // Checks for a sequence cut off by the end of the text before the loop reads its bytes. The
    // subtraction cannot wrap because at is less than the size.
    if (text.size() - at < length) {
        return {kReplacement, 1};
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return {kReplacement, 1};
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and then
        // 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool encodedNul = modified && length == 2 && codePoint == 0;
    // Surrogates pass in the modified form because toUtf8 has to see both halves to join them. In
    // standard UTF-8 they are invalid.
    if ((codePoint < smallest && !encodedNul) || codePoint > 0x10FFFF || (!modified && isSurrogate(codePoint))) {
        return {kReplacement, 1};
    }
    return {codePoint, length};
}

// Code points below U+10000 other than U+0000 look the same in both forms.
void appendUpTo3Bytes(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x10000) {
        appendUpTo3Bytes(out, c);
        return;
    }
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

void appendModified(std::string& out, char32_t c) {
    if (c == 0) {
        out += "\xC0\x80";
    } else if (c < 0x10000) {
        appendUpTo3Bytes(out, c);
    } else {
        // A code point above U+FFFF becomes a surrogate pair of three bytes each. U+1F600 has
        // offset 0xF600, giving 0xD83D and 0xDE00, written as ED A0 BD ED B8 80.
        const char32_t offset = c - 0x10000;
        appendUpTo3Bytes(out, 0xD800 + (offset >> 10));
        appendUpTo3Bytes(out, 0xDC00 + (offset & 0x3FF));
    }
}

bool isPlainAscii(const std::string& text) {
    for (const char c : text) {
        // A zero byte counts as not plain because its modified form is two bytes, so such text
        // must take the full conversion.
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ModifiedUtf8::fromUtf8(const std::string& utf8) {
    if (isPlainAscii(utf8)) {
        return utf8;
    }
    std::string out;
    // Four-byte sequences grow to six, hence the extra half. Zero or invalid bytes can grow more;
    // the string then simply reallocates.
    out.reserve(utf8.size() + utf8.size() / 2);
    for (size_t at = 0; at < utf8.size();) {
        const Decoded decoded = decodeOne(utf8, at, false);
        appendModified(out, decoded.codePoint);
        at += decoded.length;
    }
    return out;
}

std::string ModifiedUtf8::toUtf8(const std::string& modified) {
    if (isPlainAscii(modified)) {
        return modified;
    }
    std::string out;
    out.reserve(modified.size());
    for (size_t at = 0; at < modified.size();) {
        Decoded decoded = decodeOne(modified, at, true);
        at += decoded.length;
        if (isHighSurrogate(decoded.codePoint) && at < modified.size()) {
            const Decoded low = decodeOne(modified, at, true);
            // The second sequence is consumed only if it completes the pair; otherwise at stays
            // put and the next round decodes it on its own. 0xD83D and 0xDE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            if (isLowSurrogate(low.codePoint)) {
                decoded.codePoint = 0x10000 + ((decoded.codePoint - 0xD800) << 10) + (low.codePoint - 0xDC00);
                at += low.length;
            }
        }
        // A surrogate still left here had no partner and cannot be written in standard UTF-8, so
        // it is replaced.
        appendUtf8(out, isSurrogate(decoded.codePoint) ? kReplacement : decoded.codePoint);
    }
    return out;
}
