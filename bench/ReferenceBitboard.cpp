/*
 * Plays a swipe by table lookup. The constructor slides all 65536 possible rows once in each
 * direction; move then splits the board into four rows, looks each one up and joins the results.
 * Vertical swipes transpose the board, use the same tables and transpose back.
 */
#include "ReferenceBitboard.h"

namespace {

// Mirrors the four nibbles: 0x1234 becomes 0x4321.
uint16_t reverseRow(uint16_t row) {
    return static_cast<uint16_t>((row >> 12) | ((row >> 4) & 0x00F0) | ((row << 4) & 0x0F00) | (row << 12));
}

// Same grouping as the game: from the edge outward, a piece joins the previous one when that one is
// alone and of the same level. A pair of 15s cannot be stored and stays apart.
uint16_t slideTowardStart(uint16_t row, uint32_t& points) {
    int levels[4];
    int count = 0;
    for (int column = 0; column < 4; ++column) {
        const int level = (row >> (4 * column)) & 0xF;
        if (level != 0) {
            levels[count++] = level;
        }
    }
    int out[4] = {0, 0, 0, 0};
    int target = 0;
    points = 0;
    for (int i = 0; i < count; ++i) {
        if (i + 1 < count && levels[i] == levels[i + 1] && levels[i] < 15) {
            out[target++] = levels[i] + 1;
            points += 1u << (levels[i] + 1);
            // Skips the partner, so a merged piece cannot merge again in the same swipe: levels 1
            // 1 2 become 2 2 and earn 4 points.
            ++i;
        } else {
            out[target++] = levels[i];
        }
    }
    return static_cast<uint16_t>(out[0] | (out[1] << 4) | (out[2] << 8) | (out[3] << 12));
}

} // namespace

ReferenceBitboard::ReferenceBitboard() {
    for (uint32_t row = 0; row < 65536; ++row) {
        uint32_t points = 0;
        towardStart_[row] = slideTowardStart(static_cast<uint16_t>(row), points);
        points_[row] = points;
        const uint16_t reversed = reverseRow(static_cast<uint16_t>(row));
        uint32_t ignored = 0;
        // A slide toward column 3 is the mirrored row's slide toward column 0, mirrored back.
        towardEnd_[row] = reverseRow(slideTowardStart(reversed, ignored));
    }
}

// Swaps row and column of each cell in two steps: first inside each 2 x 2 block, then the two
// off-diagonal blocks as wholes.
uint64_t ReferenceBitboard::transpose(uint64_t x) {
    const uint64_t a1 = x & 0xF0F00F0FF0F00F0FULL;
    const uint64_t a2 = x & 0x0000F0F00000F0F0ULL;
    const uint64_t a3 = x & 0x0F0F00000F0F0000ULL;
    const uint64_t a = a1 | (a2 << 12) | (a3 >> 12);
    const uint64_t b1 = a & 0xFF00FF0000FF00FFULL;
    const uint64_t b2 = a & 0x00FF00FF00000000ULL;
    const uint64_t b3 = a & 0x00000000FF00FF00ULL;
    return b1 | (b2 >> 24) | (b3 << 24);
}

uint64_t ReferenceBitboard::move(uint64_t board, Direction direction, int& points) const {
    const bool columns = direction == Up || direction == Down;
    const auto& table = (direction == Up || direction == Left) ? towardStart_ : towardEnd_;
    const uint64_t lines = columns ? transpose(board) : board;
    uint64_t result = 0;
    uint32_t earned = 0;
    for (int line = 0; line < 4; ++line) {
        const uint16_t row = static_cast<uint16_t>(lines >> (16 * line));
        result |= static_cast<uint64_t>(table[row]) << (16 * line);
        // One points table serves both directions, since a run of equal levels holds as many pairs
        // from either end: 1 1 1 earns 4 both ways.
        earned += points_[row];
    }
    points = static_cast<int>(earned);
    return columns ? transpose(result) : result;
}
