/*
 * Converts between Java's UTF-16 strings and UTF-8 one code point at a time. toUtf8 joins
 * surrogate pairs and writes each point with appendUtf8; toJava reads points with nextPoint and
 * splits those above 0xFFFF into pairs. Bad input does not stop a conversion: the broken piece
 * becomes a replacement character and reading goes on after it.
 */
#include "engine/android/JniText.h"

#include <vector>

namespace engine {
namespace {

// Expects a point up to 0x10FFFF that is no surrogate; toUtf8 sees to both. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

// One code point from UTF-8 at text[i], advancing i; U+FFFD for a bad sequence.
uint32_t nextPoint(const std::string& text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    uint32_t point = 0;
    // The smallest point that needs this many bytes. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is not consumed, so it is read as the next lead: E2 41 gives
        // U+FFFD and then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        point = (point << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return kReplacement;
    }
    return point;
}

} // namespace

std::string JniText::toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t point = units[i];
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i skips the low
            // half, which would otherwise be read again as a lone surrogate.
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = kReplacement;
        }
        appendUtf8(out, point);
    }
    return out;
}

jstring JniText::toJava(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    // UTF-16 never needs more units than UTF-8 needs bytes, so this is enough room.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t point = nextPoint(utf8, i);
        if (point >= 0x10000) {
            // The reverse of the joining in toUtf8: 0x1F600 less 0x10000 is 0xF600, which splits
            // into D83D and DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(point));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

} // namespace engine
