#pragma once

#include <string>
#include <string_view>

namespace engine {

// Standard Base64: the alphabet A-Z a-z 0-9 + /, "=" fill, no line breaks. Bytes travel in
// std::string because the settings file and the cipher both deal in byte strings.
class Base64 {
public:
    static std::string encode(std::string_view bytes);

    // Reads the text up to its first zero byte. Characters outside the alphabet are skipped, the
    // first "=" ends the data, and a final lone character (fewer than 8 bits) is dropped. Never fails.
    static std::string decode(std::string_view text);
};

} // namespace engine
