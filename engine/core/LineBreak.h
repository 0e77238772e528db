#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a paragraph of UTF-8 text may be broken into lines, by the rules Japanese and Chinese
// typesetting follow: no line starts with a closing bracket, a stop or comma, a prolonged sound mark
// or a small kana, and none ends with an opening bracket. Latin words are never broken.
struct LineBreak {
    // One piece the wrapper places whole: a Latin word, a single space, or a CJK character together
    // with the neighbours it may not be parted from. A lenticular tag such as 【主食】 is one piece.
    // `parts` splits the piece further, for a piece too wide for a line of its own.
    struct Piece {
        std::string text;
        std::vector<std::string> parts;
        bool isSpace() const { return text == " "; }
    };

    static std::vector<Piece> pieces(std::string_view paragraph);

    static bool mayStartLine(char32_t codePoint);
    static bool mayEndLine(char32_t codePoint);
};

} // namespace engine
