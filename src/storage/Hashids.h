#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hashidsxx {

// The published Hashids algorithm, version 1: lists of unsigned 64-bit numbers to short strings over
// an alphabet and back. Characters are bytes. Salts and alphabets beyond ASCII are accepted: every
// index derived from their bytes is reduced into the string it indexes.
class Hashids {
public:
    static constexpr const char* kDefaultAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

    // Throws std::runtime_error when the alphabet has fewer than 16 distinct characters. A repeated
    // character counts once (its first occurrence).
    explicit Hashids(std::string salt = "", unsigned int minLength = 0, const std::string& alphabet = kDefaultAlphabet);
    Hashids(const Hashids&) = default;
    Hashids(Hashids&&) = default;
    Hashids& operator=(const Hashids&) = default;
    Hashids& operator=(Hashids&&) = default;
    virtual ~Hashids() = default;

    // The empty list gives "".
    std::string encode(const std::vector<uint64_t>& numbers) const;
    template <typename Iterator> std::string encode(Iterator begin, Iterator end) const {
        return encode(std::vector<uint64_t>(begin, end));
    }
    // Not validated: text that encode did not produce still decodes to some numbers.
    std::vector<uint64_t> decode(const std::string& hash) const;

    // Characters outside 0-9, a-f, A-F are ignored.
    std::string encodeHex(const std::string& hex) const;
    // Lowercase hexadecimal.
    std::string decodeHex(const std::string& hash) const;

private:
    std::string _reorder(std::string& text, const std::string& salt) const;
    std::string _reorder_norewrite(const std::string& text, const std::string& salt) const;
    std::string _hash(uint64_t number, const std::string& alphabet) const;
    uint64_t _unhash(const std::string& text, const std::string& alphabet) const;
    void _ensure_length(std::string& output, std::string& alphabet, uint64_t numbersHash) const;
    std::vector<std::string> _split(const std::string& text, const std::string& delimiters) const;

    std::string salt_;
    std::string alphabet_;
    unsigned int minLength_;
    std::string separators_;
    std::string guards_;
};

} // namespace hashidsxx
