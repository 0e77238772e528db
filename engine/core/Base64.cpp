/*
 * Converts between bytes and Base64 text. Encoding takes three bytes at a time as four 6-bit
 * indexes, while decoding gathers 6 bits per character and emits a byte whenever 8 are waiting.
 * Both directions use the same alphabet, since the decode table is derived from it at compile
 * time.
 */
#include "engine/core/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = kNotInAlphabet;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kDecodeTable = makeDecodeTable();

} // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                               static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[group >> 18 & 63]);
        out.push_back(kAlphabet[group >> 12 & 63]);
        out.push_back(kAlphabet[group >> 6 & 63]);
        out.push_back(kAlphabet[group & 63]);
    }
    // One or two bytes can remain. The single byte "M" (77) splits into indexes 19 and 16, giving
    // "TQ==".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) {
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        out.push_back(kAlphabet[group >> 18 & 63]);
        out.push_back(kAlphabet[group >> 12 & 63]);
        out.push_back(rest == 2 ? kAlphabet[group >> 6 & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64::decode(std::string_view text) {
    if (const size_t zero = text.find('\0'); zero != std::string_view::npos) {
        text = text.substr(0, zero);
    }
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index.
        const int8_t value = kDecodeTable[static_cast<uint8_t>(c)];
        if (value == kNotInAlphabet) {
            continue;
        }
        // At most 12 bits are pending here, so the mask drops only bits already written out.
        bits = (bits << 6 | static_cast<uint32_t>(value)) & 0xFFFFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // For "TQ", bits is 19 * 64 + 16 = 1232 with 12 pending; shifting by the remaining 4
            // gives 77, "M".
            out.push_back(static_cast<char>(bits >> bitCount & 0xFF));
        }
    }
    return out;
}

} // namespace engine
