#pragma once

#include <iosfwd>
#include <string>

// One line of `kobaru-sim move`: "L0,L1,...,L15 D" in, "L0,...,L15 POINTS MOVED" out (the grid
// after the move, before any new piece). Returns false and sets `error` on a malformed line.
bool runMoveLine(const std::string& line, std::string& output, std::string& error);

// Runs every line of `in`; bad lines are reported on `err` with their line number and skipped.
// Returns the process exit code: 0 when every line was good, 1 otherwise.
int runMoveCommand(std::istream& in, std::ostream& out, std::ostream& err);
