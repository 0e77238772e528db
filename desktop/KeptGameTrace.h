#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

class GameManager;

// What the settings file may hold of the kept game, on stdout a line at a time and flushed at once,
// so that a harness that kills the player knows what a restart must find:
//
//   kept-game keep RECORD       the settings hold RECORD, in memory
//   kept-game forget            the settings hold no kept game, in memory
//   kept-game resume RECORD     the board restored at the start
//   kept-game writing RECORD    a write has begun whose snapshot holds RECORD (empty: none)
//   kept-game written RECORD    that write is durably on disk
//   kept-game unwritten RECORD  that write failed; the file is as it was
//
// A write whose snapshot holds no kept change of this run is not told: it leaves the record as the
// start found it. Main thread, except for the writer thread's own lines.
class KeptGameTrace {
public:
    explicit KeptGameTrace(GameManager& manager);
    // Waits for the writer, so that no line is told after it is gone.
    ~KeptGameTrace();
    KeptGameTrace(const KeptGameTrace&) = delete;
    KeptGameTrace& operator=(const KeptGameTrace&) = delete;

private:
    void stored(const char* event, const std::string& record);
    void written(uint64_t changesHeld, const char* event);
    void print(const char* event, const std::string& record);

    GameManager& manager_;
    std::mutex mutex_;
    // Each record the settings held and the change count that stored it, oldest first; the front is
    // the newest that the last write held.
    std::deque<std::pair<uint64_t, std::string>> records_;
};
