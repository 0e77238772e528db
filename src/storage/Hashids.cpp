/*
 * Encodes lists of unsigned 64-bit numbers as text by the Hashids scheme, and decodes them. The
 * constructor splits the alphabet into three disjoint sets: digits, separators between numbers,
 * and guards around the code. Both directions reshuffle a copy of the digits before each number,
 * with a key made from the code's lottery character, the salt and the current order, so they must
 * take the numbers in the same sequence. Hex text uses the same path, cut into groups.
 */
#include "storage/Hashids.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace hashidsxx {

namespace {

constexpr const char* kSeparators = "cfhistuCFHISTU";
constexpr float kSeparatorRatio = 3.5f;
constexpr size_t kGuardRatio = 12;
constexpr size_t kMinAlphabetLength = 16;
constexpr const char* kHexDigits = "0123456789abcdefABCDEF";
constexpr size_t kHexGroupLength = 12;

// The byte as the algorithm reads it: a signed value, so bytes from 0x80 are negative.
int64_t signedByte(char c) {
    return static_cast<signed char>(c);
}

// value mod divisor in [0, divisor), for a positive divisor.
size_t floorMod(int64_t value, size_t divisor) {
    const int64_t d = static_cast<int64_t>(divisor);
    const int64_t remainder = value % d;
    return static_cast<size_t>(remainder < 0 ? remainder + d : remainder);
}

std::string withoutRepeats(const std::string& text) {
    std::string unique;
    for (const char c : text) {
        if (unique.find(c) == std::string::npos) {
            unique.push_back(c);
        }
    }
    return unique;
}

} // namespace

Hashids::Hashids(std::string salt, unsigned int minLength, const std::string& alphabet)
    : salt_(std::move(salt)), minLength_(minLength) {
    const std::string unique = withoutRepeats(alphabet);
    for (const char* c = kSeparators; *c != '\0'; ++c) {
        if (unique.find(*c) != std::string::npos) {
            separators_.push_back(*c);
        }
    }
    for (const char c : unique) {
        if (separators_.find(c) == std::string::npos) {
            alphabet_.push_back(c);
        }
    }
    if (alphabet_.size() + separators_.size() < kMinAlphabetLength) {
        throw std::runtime_error("Alphabet must contain at least 16 unique characters");
    }

    _reorder(separators_, salt_);
    // Aims at one separator for at most 3.5 digits. The alphabet 0-9A-Z yields 7 separators and 29
    // digits; ceil(29 / 3.5) is 9, so the first 2 digits move over and 27 remain.
    size_t wanted = static_cast<size_t>(std::ceil(static_cast<float>(alphabet_.size()) / kSeparatorRatio));
    if (separators_.empty() || separators_.size() < wanted) {
        if (wanted == 1) {
            wanted = 2;
        }
        if (wanted > separators_.size()) {
            const size_t moved = wanted - separators_.size();
            separators_.append(alphabet_, 0, moved);
            alphabet_.erase(0, moved);
        }
    }

    // Shuffled before the guards are cut off, so the salt decides which digits become guards.
    _reorder(alphabet_, salt_);
    // Rounds up: 27 digits give (27 + 11) / 12 = 3 guards and leave 24.
    const size_t guardCount = (alphabet_.size() + kGuardRatio - 1) / kGuardRatio;
    if (alphabet_.size() < 3) {
        guards_ = separators_.substr(0, guardCount);
        separators_.erase(0, guardCount);
    } else {
        guards_ = alphabet_.substr(0, guardCount);
        alphabet_.erase(0, guardCount);
    }
}

// Shuffles `text` in place and also returns it. The swaps follow from the salt's bytes and their
// running total alone, so equal inputs give equal orders, which decoding relies on.
std::string Hashids::_reorder(std::string& text, const std::string& salt) const {
    if (salt.empty() || text.size() < 2) {
        return text;
    }
    size_t i = 0;
    int64_t p = 0;
    for (size_t j = text.size() - 1; j > 0; --j) {
        i %= salt.size();
        const int64_t c = signedByte(salt[i]);
        // Salt bytes from 0x80 can make the sum negative; floorMod() still gives an index below j.
        std::swap(text[j], text[floorMod(p + static_cast<int64_t>(i) + 2 * c, j)]);
        ++i;
        p += c;
    }
    return text;
}

std::string Hashids::_reorder_norewrite(const std::string& text, const std::string& salt) const {
    std::string copy = text;
    return _reorder(copy, salt);
}

std::string Hashids::_hash(uint64_t number, const std::string& alphabet) const {
    std::string digits;
    // Runs at least once, so 0 becomes the alphabet's first character. With 24 digits, 25 becomes
    // the character at index 1 twice.
    do {
        digits.insert(digits.begin(), alphabet[number % alphabet.size()]);
        number /= alphabet.size();
    } while (number > 0);
    return digits;
}

uint64_t Hashids::_unhash(const std::string& text, const std::string& alphabet) const {
    uint64_t number = 0;
    for (const char c : text) {
        number = number * alphabet.size() + static_cast<uint64_t>(alphabet.find(c));
    }
    return number;
}

void Hashids::_ensure_length(std::string& output, std::string& alphabet, uint64_t numbersHash) const {
    const auto guardAt = [&](char c) {
        return guards_[floorMod(static_cast<int64_t>(numbersHash % guards_.size()) + signedByte(c), guards_.size())];
    };
    output.insert(output.begin(), guardAt(output[0]));
    if (output.size() < minLength_) {
        // The guard put in front has moved everything by one, so index 2 is the first digit of the
        // first number.
        output.push_back(guardAt(output[2]));
    }
    const size_t half = alphabet.size() / 2;
    while (output.size() < minLength_) {
        alphabet = _reorder_norewrite(alphabet, alphabet);
        // Padding goes outside the guards and holds no guard itself, so decode() can split it off.
        // With 24 digits and a minimum of 8, a guarded code of 4 grows to 28; the cut drops 10 in
        // front and keeps 2 + 4 + 2.
        output = alphabet.substr(half) + output + alphabet.substr(0, half);
        if (output.size() > minLength_) {
            const size_t excess = output.size() - minLength_;
            output = output.substr(excess / 2, minLength_);
        }
    }
}

std::vector<std::string> Hashids::_split(const std::string& text, const std::string& delimiters) const {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (delimiters.find(c) != std::string::npos) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // An empty last piece is dropped, but an empty first one is kept: a code that starts with a
    // guard must still have its body at index 1.
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

std::string Hashids::encode(const std::vector<uint64_t>& numbers) const {
    if (numbers.empty()) {
        return "";
    }
    std::string alphabet = alphabet_;
    uint64_t numbersHash = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The remainders add up over the whole list, and the sum picks the lottery character and
        // later the guards.
        numbersHash += numbers[i] % (i + 100);
    }
    const char lottery = alphabet[numbersHash % alphabet.size()];
    std::string output(1, lottery);
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Cut to the alphabet's length, so a long salt leaves no room for the alphabet part.
        // decode() has to build exactly the same key.
        const std::string key = (std::string(1, lottery) + salt_ + alphabet).substr(0, alphabet.size());
        _reorder(alphabet, key);
        const std::string last = _hash(numbers[i], alphabet);
        output += last;
        if (i + 1 < numbers.size()) {
            uint64_t number = numbers[i];
            const int64_t divisor = signedByte(last[0]) + static_cast<int64_t>(i);
            // A remainder by zero is undefined, and the divisor can be zero or negative when the
            // character is a byte from 0x80. The choice affects only which separator appears;
            // decode() splits at any of them.
            if (divisor != 0) {
                number %= static_cast<uint64_t>(divisor < 0 ? -divisor : divisor);
            }
            output.push_back(separators_[number % separators_.size()]);
        }
    }
    if (output.size() < minLength_) {
        _ensure_length(output, alphabet, numbersHash);
    }
    return output;
}

std::vector<uint64_t> Hashids::decode(const std::string& hash) const {
    std::vector<uint64_t> numbers;
    const std::vector<std::string> parts = _split(hash, guards_);
    if (parts.empty()) {
        return numbers;
    }
    // With guards the body is the second piece, after padding or an empty piece; without them the
    // whole text is the body.
    std::string body = parts.size() >= 2 ? parts[1] : parts[0];
    if (body.empty()) {
        return numbers;
    }
    const char lottery = body[0];
    body.erase(0, 1);
    std::string alphabet = alphabet_;
    for (const std::string& piece : _split(body, separators_)) {
        const std::string key = (std::string(1, lottery) + salt_ + alphabet).substr(0, alphabet.size());
        _reorder(alphabet, key);
        numbers.push_back(_unhash(piece, alphabet));
    }
    return numbers;
}

std::string Hashids::encodeHex(const std::string& hex) const {
    std::string digits;
    for (const char c : hex) {
        if (std::string(kHexDigits).find(c) != std::string::npos) {
            digits.push_back(c);
        }
    }
    std::vector<uint64_t> numbers;
    for (size_t start = 0; start < digits.size(); start += kHexGroupLength) {
        // The leading 1 preserves zeros: "00a" is stored as 0x100a. With 12 digits the number
        // takes 49 bits, which fits.
        numbers.push_back(std::stoull("1" + digits.substr(start, kHexGroupLength), nullptr, 16));
    }
    return encode(numbers);
}

std::string Hashids::decodeHex(const std::string& hash) const {
    std::string hex;
    for (const uint64_t number : decode(hash)) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(number));
        // Skips the 1 that encodeHex() put in front. Letters come out in lower case, so "AB"
        // returns as "ab".
        hex += buffer + 1;
    }
    return hex;
}

} // namespace hashidsxx
