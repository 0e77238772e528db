// The real board against the 64-bit reference: one swipe, and whole games with a random player.
#include "ReferenceBitboard.h"

#include "model/BlockPuzzleManager.h"
#include "model/GameRandom.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace GameConstant;

namespace {

// A board of a game some forty moves in: a chain of rising levels, a few gaps, several merges
// available in each direction.
constexpr BlockPuzzleManager::LevelGrid kMidGame{3, 1, 0, 2, 4, 2, 1, 0, 5, 3, 2, 1, 6, 4, 0, 1};
// Four entries, so that turn & 3 cycles through them. Each is cast by value to
// ReferenceBitboard::Direction, so the two enums must number the directions alike.
constexpr MoveDirection kDirections[] = {UP, DOWN, LEFT, RIGHT};

// Built on first use and then shared. Each benchmark calls checkOnce before its loop, which comes
// through here, so filling the tables is never part of a timing.
const ReferenceBitboard& reference() {
    static const ReferenceBitboard board;
    return board;
}

// Levels must fit in 4 bits: withLevel does not mask its argument, so a 16 would spill into the
// next cell.
uint64_t toBitboard(const BlockPuzzleManager::LevelGrid& levels) {
    uint64_t board = 0;
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        board = ReferenceBitboard::withLevel(board, cell, levels[cell]);
    }
    return board;
}

// The comparison only means something if both boards play the same rules: check on random boards
// before measuring anything.
void checkReferenceAgreesWithTheBoard() {
    std::mt19937 random(1);
    // 0 is an empty cell. The highest level a merge can make here is 8, far from 15, where the
    // reference stops merging.
    std::uniform_int_distribution<int> level(0, 7);
    BlockPuzzleManager board;
    for (int round = 0; round < 20000; ++round) {
        BlockPuzzleManager::LevelGrid levels{};
        for (int& cell : levels) {
            cell = level(random);
        }
        for (const MoveDirection direction : kDirections) {
            // Placed again for each direction, because the swipe below changes the board.
            board.placeLevels(levels);
            const int before = board.getScore();
            // The reference adds no piece after a swipe, so the boards can only agree if this call
            // adds none either.
            board.move(direction, false);
            int points = 0;
            const uint64_t moved =
                reference().move(toBitboard(levels), static_cast<ReferenceBitboard::Direction>(direction), points);
            if (moved != toBitboard(board.getLevelGrid()) || points != board.getScore() - before) {
                std::fprintf(stderr, "reference board disagrees with the game board\n");
                std::abort();
            }
        }
    }
}

void checkOnce() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count; the static keeps the check to a single run per program.
    static const bool checked = (checkReferenceAgreesWithTheBoard(), true);
    (void)checked;
}

void BM_BoardPlace(benchmark::State& state) {
    checkOnce();
    BlockPuzzleManager board;
    for (auto _ : state) {
        board.placeLevels(kMidGame);
        benchmark::DoNotOptimize(board.getPieceCount());
    }
}
BENCHMARK(BM_BoardPlace);

void BM_BoardMove(benchmark::State& state) {
    checkOnce();
    BlockPuzzleManager board;
    int turn = 0;
    for (auto _ : state) {
        // A move changes the board, so each iteration has to place it again and the time includes
        // that. BM_BoardPlace measures the placing alone, for comparison.
        board.placeLevels(kMidGame);
        benchmark::DoNotOptimize(board.move(kDirections[turn++ & 3], false));
    }
}
BENCHMARK(BM_BoardMove);

void BM_ReferenceMove(benchmark::State& state) {
    checkOnce();
    // Converted once outside the loop: the reference returns a new board and leaves this one as it
    // was.
    const uint64_t start = toBitboard(kMidGame);
    int turn = 0;
    for (auto _ : state) {
        int points = 0;
        benchmark::DoNotOptimize(
            reference().move(start, static_cast<ReferenceBitboard::Direction>(kDirections[turn++ & 3]), points));
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_ReferenceMove);

void BM_BoardGame(benchmark::State& state) {
    checkOnce();
    uint32_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Simulator(seed++, SimPolicy::Random).play(1).moves);
    }
    // One item is one game, so the items-per-second figure reads as games per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardGame)->Unit(benchmark::kMicrosecond);

// Spawns as the game does: the level draw, then a random empty cell in row-major order.
bool spawn(uint64_t& board, int level) {
    int empty[BOARD_CELL_COUNT];
    unsigned count = 0;
    for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
        if (ReferenceBitboard::levelAt(board, cell) == 0) {
            empty[count++] = cell;
        }
    }
    if (count == 0) {
        return false;
    }
    // The remainder is taken unsigned, which keeps the index within 0 to count - 1; the test above
    // rules out a division by zero.
    board = ReferenceBitboard::withLevel(board, empty[static_cast<unsigned long>(GameRandom::next()) % count], level);
    return true;
}

// Remainders 0 to 75 give level 1 and 76 to 99 level 2, so level 1 comes up about 76 times in 100.
// The argument is evaluated before spawn runs, so the level is drawn before the cell.
bool spawnRandom(uint64_t& board) {
    return spawn(board, GameRandom::next() % 100 <= 75 ? 1 : 2);
}

int playReferenceGame(uint32_t seed) {
    GameRandom::seed(seed);
    // The player's choices have their own generator, so they do not use up draws from GameRandom,
    // which serves the spawns.
    std::mt19937 random(seed);
    uint64_t board = 0;
    spawn(board, 1);
    spawnRandom(board);
    int score = 0;
    bool continued = false;
    for (;;) {
        uint64_t options[4];
        int optionPoints[4];
        int count = 0;
        for (int direction = 0; direction < 4; ++direction) {
            int points = 0;
            const uint64_t moved =
                reference().move(board, static_cast<ReferenceBitboard::Direction>(direction), points);
            // A direction that leaves the board unchanged is not a legal move. Legal ones are
            // packed from index 0: if only 1 and 2 move something, they fill options[0] and
            // options[1].
            if (moved != board) {
                options[count] = moved;
                optionPoints[count++] = points;
            }
        }
        if (count == 0) {
            // The second time no direction moves anything, the game is over.
            if (continued) {
                return score;
            }
            continued = true;
            std::vector<int> cells(BOARD_CELL_COUNT);
            for (int attempt = 0; attempt < 1000 && count == 0; ++attempt) {
                std::shuffle(cells.begin(), cells.end(), random);
                uint64_t shuffled = 0;
                for (int cell = 0; cell < BOARD_CELL_COUNT; ++cell) {
                    shuffled =
                        ReferenceBitboard::withLevel(shuffled, cells[cell], ReferenceBitboard::levelAt(board, cell));
                }
                for (int direction = 0; direction < 4 && count == 0; ++direction) {
                    int points = 0;
                    count = reference().move(shuffled, static_cast<ReferenceBitboard::Direction>(direction), points) !=
                            shuffled;
                }
                if (count) {
                    board = shuffled;
                }
            }
            if (count == 0) {
                return score;
            }
            continue;
        }
        // count is at least 1 here, so the range is valid, and each legal move is equally likely.
        std::uniform_int_distribution<int> pick(0, count - 1);
        const int chosen = pick(random);
        board = options[chosen];
        score += optionPoints[chosen];
        // The result can be ignored: a swipe that changed the board either merged two pieces or
        // slid one into a gap, so an empty cell is left.
        spawnRandom(board);
    }
}

void BM_ReferenceGame(benchmark::State& state) {
    checkOnce();
    uint32_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(playReferenceGame(seed++));
    }
    // Counted in games, as in BM_BoardGame, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceGame)->Unit(benchmark::kMicrosecond);

} // namespace
