/*
 * Cuts a paragraph into pieces that a line wrapper can place whole, in three passes. First atoms
 * splits the bytes into spaces, Latin words and single code points, then groups joins a short
 * lenticular tag into one unit, and last pieces glues together neighbours that no break may part,
 * by the two tables. Bytes are moved along but not altered, so the pieces joined in order give the
 * paragraph again. Widths play no part here.
 */
#include "engine/core/LineBreak.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// A tag longer than this is taken for prose between brackets and may break inside.
constexpr size_t kMaxTagAtoms = 16;
constexpr char32_t kTagOpen = U'【';
constexpr char32_t kTagClose = U'】';

// Searched from end to end, so the entries may stand in any order. The ASCII marks count when a
// word atom begins with one: in "猫, dog" the comma is an atom of its own and joins 猫.
constexpr char32_t kNoLineStart[] = {
    U')',  U']',  U'}',  U'!',  U'?',  U',',  U'.',  U':',  U';',  U'%',  U'»',  U'›',  U'·',  U'’',  U'”',
    U'‐',  U'–',  U'—',  U'…',  U'‥',  U'‼',  U'⁇',  U'⁈',  U'⁉',  U'、', U'。', U'〉', U'》', U'」', U'』',
    U'】', U'〕', U'〗', U'〙', U'〟', U'〜', U'゛', U'゜', U'ゝ', U'ゞ', U'゠', U'・', U'ー', U'ヽ', U'ヾ',
    U'々', U'〻', U'！', U'％', U'）', U'，', U'．', U'：', U'；', U'？', U'］', U'｝', U'～', U'｠', U'｡',
    U'｣',  U'､',  U'･',  U'ｰ',  U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ',
    U'ゖ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ',
};

constexpr char32_t kNoLineEnd[] = {
    U'(',  U'[',  U'{',  U'«',  U'‹',  U'‘',  U'“',  U'〈', U'《', U'「', U'『',
    U'【', U'〔', U'〖', U'〘', U'〝', U'（', U'［', U'｛', U'｟', U'｢',
};

bool contains(const char32_t* begin, const char32_t* end, char32_t codePoint) {
    return std::find(begin, end, codePoint) != end;
}

// The code point of the well-formed sequence at `at`; U+FFFD for a stray byte.
char32_t decode(std::string_view text, size_t at) {
    const size_t length = Utf8::sequenceLength(text, at);
    if (length == 0) {
        return U'\uFFFD';
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead;
    }
    // The mask keeps the payload bits of the lead byte, 0x0F for three bytes. E3 80 90 gives 3,
    // then 0xC0, then 0x3010, which is 【.
    char32_t codePoint = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        codePoint = codePoint << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    return codePoint;
}

// Letters that belong to a Latin word: ASCII apart from the space, accented letters, the typographic
// apostrophe.
bool isWordCharacter(char32_t codePoint) {
    // ASCII digits and punctuation count as well, so "(50%)" stays one word. 0xD7 and 0xF7 are the
    // multiplication and division signs, which sit among the accented letters.
    return (codePoint > U' ' && codePoint < 0x80) ||
           (codePoint >= 0xC0 && codePoint <= 0x24F && codePoint != 0xD7 && codePoint != 0xF7) || codePoint == U'’';
}

// The code points at both ends are kept beside the text, so later passes can ask the tables
// without decoding again.
struct Atom {
    std::string text;
    char32_t first = 0;
    char32_t last = 0;
};

// Spaces, Latin words and single other code points.
std::vector<Atom> atoms(std::string_view paragraph) {
    std::vector<Atom> result;
    size_t i = 0;
    while (i < paragraph.size()) {
        const char32_t codePoint = decode(paragraph, i);
        const size_t length = Utf8::step(paragraph, i);
        if (codePoint == U' ' || !isWordCharacter(codePoint)) {
            // The text is copied from the paragraph, not built from the code point, so a stray
            // byte passes through as it is.
            result.push_back({std::string(paragraph.substr(i, length)), codePoint, codePoint});
            i += length;
            continue;
        }
        Atom word{"", codePoint, codePoint};
        while (i < paragraph.size() && isWordCharacter(decode(paragraph, i))) {
            word.last = decode(paragraph, i);
            const size_t step = Utf8::step(paragraph, i);
            word.text.append(paragraph.substr(i, step));
            i += step;
        }
        result.push_back(std::move(word));
    }
    return result;
}

struct Group {
    LineBreak::Piece piece;
    char32_t first = 0;
    char32_t last = 0;

    // The first code point stays, since the front of the piece has not changed; the last one moves
    // on to that of the added group.
    void append(Group&& next) {
        piece.text += next.piece.text;
        std::move(next.piece.parts.begin(), next.piece.parts.end(), std::back_inserter(piece.parts));
        last = next.last;
    }
};

// The index of the 】 closing the tag that opens at `open`, or `open` when there is none close by.
size_t tagEnd(const std::vector<Atom>& all, size_t open) {
    // A space or a second opening bracket ends the search. The whole tag, brackets included, may
    // have at most 16 atoms: opened at index 0, it must close by index 15.
    for (size_t k = open + 1; k < all.size() && k - open < kMaxTagAtoms; ++k) {
        if (all[k].first == U' ' || all[k].first == kTagOpen) {
            break;
        }
        if (all[k].first == kTagClose) {
            return k;
        }
    }
    return open;
}

std::vector<Group> groups(const std::vector<Atom>& all) {
    std::vector<Group> result;
    for (size_t i = 0; i < all.size(); ++i) {
        // With no closing bracket found, end equals i and the bracket stands alone; the gluing in
        // pieces then ties it to what follows.
        const size_t end = all[i].first == kTagOpen ? tagEnd(all, i) : i;
        Group group{{"", {}}, all[i].first, all[end].last};
        for (size_t k = i; k <= end; ++k) {
            group.piece.text += all[k].text;
            group.piece.parts.push_back(all[k].text);
        }
        result.push_back(std::move(group));
        // The loop's own increment steps past the tag.
        i = end;
    }
    return result;
}

} // namespace

bool LineBreak::mayStartLine(char32_t codePoint) {
    return !contains(std::begin(kNoLineStart), std::end(kNoLineStart), codePoint);
}

bool LineBreak::mayEndLine(char32_t codePoint) {
    return !contains(std::begin(kNoLineEnd), std::end(kNoLineEnd), codePoint);
}

std::vector<LineBreak::Piece> LineBreak::pieces(std::string_view paragraph) {
    std::vector<Group> glued;
    bool holdOpen = false; // the last group may not end a line
    for (Group& group : groups(atoms(paragraph))) {
        const bool space = group.first == U' ';
        // A space neither joins nor is joined to, so it is always a piece of its own. In "「猫」が。" 猫
        // joins because 「 may not end a line, 」 joins because it may not start one, が begins a new
        // piece and 。 joins it: the result is "「猫」" and "が。".
        const bool joins =
            !glued.empty() && !space && glued.back().first != U' ' && (holdOpen || !mayStartLine(group.first));
        // Set only after joins has read the value left by the group before.
        holdOpen = !space && !mayEndLine(group.last);
        if (joins) {
            glued.back().append(std::move(group));
        } else {
            glued.push_back(std::move(group));
        }
    }
    // The end code points have done their work; just the pieces are handed out. An empty paragraph
    // gives an empty list.
    std::vector<Piece> result;
    result.reserve(glued.size());
    for (Group& group : glued) {
        result.push_back(std::move(group.piece));
    }
    return result;
}

} // namespace engine
