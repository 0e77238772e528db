#pragma once

#include <array>
#include <cstdint>

// The fastest known way to play a 4 x 4 merge board, kept only as a yardstick for the real board:
// 4 bits a cell (levels up to 15), a row in 16 bits, and lookup tables of every row's slide toward
// column 0 and toward column 3. Columns are moved by transposing the board.
//
//   bits 0..15 = row 0, nibble c = column c (cell index = row * 4 + column, as on the real board)
class ReferenceBitboard {
public:
    enum Direction { Up, Down, Left, Right };

    ReferenceBitboard();

    // The board after a swipe and the points it earns; the same board when nothing moves.
    uint64_t move(uint64_t board, Direction direction, int& points) const;

    static int levelAt(uint64_t board, int cell) { return static_cast<int>((board >> (4 * cell)) & 0xF); }
    static uint64_t withLevel(uint64_t board, int cell, int level) {
        return (board & ~(0xFULL << (4 * cell))) | (static_cast<uint64_t>(level) << (4 * cell));
    }

private:
    static uint64_t transpose(uint64_t board);

    std::array<uint16_t, 65536> towardStart_;
    std::array<uint16_t, 65536> towardEnd_;
    std::array<uint32_t, 65536> points_;
};
