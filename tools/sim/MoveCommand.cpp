/*
 * Reads boards with a direction from a stream, one per line, makes that single move and prints the
 * resulting board, score and whether it moved. runMoveCommand() handles lines and the exit code,
 * while runMoveLine() parses one line and runs it on a fresh board, so nothing carries over
 * between lines. Parse errors travel up as text and get their line number at the top; a bad line
 * does not stop the ones after it.
 */
#include "sim/MoveCommand.h"

#include "model/BlockPuzzleManager.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>

using namespace GameConstant;

namespace {

// Far above what 16 cells can reach, low enough that points stay meaningful.
constexpr int kMaxLevel = 30;

// Only the exact capital letters match; otherwise direction keeps its value.
bool parseDirection(const std::string& text, MoveDirection& direction) {
    static const struct {
        const char* name;
        MoveDirection direction;
    } kNames[] = {{"U", UP}, {"D", DOWN}, {"L", LEFT}, {"R", RIGHT}};
    for (const auto& entry : kNames) {
        if (text == entry.name) {
            direction = entry.direction;
            return true;
        }
    }
    return false;
}

// Fills the grid in list order while parsing, so after a failure it may hold some of the new
// levels and should not be used.
bool parseLevels(const std::string& text, BlockPuzzleManager::LevelGrid& levels, std::string& error) {
    size_t count = 0;
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        // Checked before parsing, so a seventeenth entry is refused before it could be written
        // past the end of the grid.
        if (count == levels.size()) {
            error = "expected 16 levels, got more";
            return false;
        }
        int value = 0;
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        const auto [stop, code] = std::from_chars(first, last, value);
        // The number must fill the whole piece between commas. "1,,2" fails at level 2 because
        // that piece is empty, and "3x" fails because parsing stops at the x.
        if (first == last || code != std::errc() || stop != last) {
            error = "level " + std::to_string(count + 1) + " is not a whole number: '" +
                    text.substr(begin, end - begin) + "'";
            return false;
        }
        if (value < 0 || value > kMaxLevel) {
            error = "level " + std::to_string(count + 1) + " is " + std::to_string(value) + ", expected 0 to " +
                    std::to_string(kMaxLevel);
            return false;
        }
        levels[count++] = value;
        if (comma == std::string::npos) {
            break;
        }
        begin = comma + 1;
    }
    if (count != levels.size()) {
        error = "expected 16 levels, got " + std::to_string(count);
        return false;
    }
    return true;
}

} // namespace

bool runMoveLine(const std::string& line, std::string& output, std::string& error) {
    std::istringstream fields(line);
    std::string levelsText;
    std::string directionText;
    std::string extra;
    // The line must hold exactly two fields, so spaces inside the list of levels make it invalid.
    if (!(fields >> levelsText >> directionText) || (fields >> extra)) {
        error = "expected 'L0,...,L15 D'";
        return false;
    }
    BlockPuzzleManager::LevelGrid levels{};
    if (!parseLevels(levelsText, levels, error)) {
        return false;
    }
    MoveDirection direction = UP;
    if (!parseDirection(directionText, direction)) {
        error = "direction must be U, D, L or R, got '" + directionText + "'";
        return false;
    }

    BlockPuzzleManager board;
    board.placeLevels(levels);
    // The false argument makes the move for real, so the grid and score read afterwards show its
    // result.
    const bool moved = board.move(direction, false);
    std::ostringstream out;
    const BlockPuzzleManager::LevelGrid after = board.getLevelGrid();
    for (size_t i = 0; i < after.size(); ++i) {
        out << (i ? "," : "") << after[i];
    }
    out << " " << board.getScore() << " " << (moved ? 1 : 0);
    output = out.str();
    return true;
}

int runMoveCommand(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int lineNumber = 0;
    int exitCode = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted as well, so the number in an error message matches the input.
        ++lineNumber;
        // Dropped before the blank test, which looks only for spaces and tabs; a line holding just
        // the carriage return would otherwise be reported as an error.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        std::string output;
        std::string error;
        if (runMoveLine(line, output, error)) {
            out << output << "\n";
        } else {
            err << "line " << lineNumber << ": " << error << "\n";
            exitCode = 1;
        }
    }
    return exitCode;
}
