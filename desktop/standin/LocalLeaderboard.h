#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Scores submitted on this device, for a game-services stand-in that works offline. Every line is
// kept, so that a day's or a week's best can still be told; the board itself, as real game services
// keep it, holds one row per player: the best. Kept in a small text file, one line per submission, rewritten whole
// (through a temporary file and a rename) on every submission:
//
//     <seconds since the epoch> TAB <score> TAB <leaderboard name>
//
// Lines that do not read that way are skipped when loading.
class LocalLeaderboard {
public:
    struct Entry {
        std::time_t time;
        long score;
        std::string leaderboard;
    };

    struct Parsed {
        std::vector<Entry> entries;
        size_t skipped = 0; // non-empty lines that did not read
    };

    explicit LocalLeaderboard(std::string path);

    static Parsed parse(const std::string& text);

    // A missing file is an empty board.
    void load();
    // False (and nothing kept) when the name cannot be stored or the file cannot be written.
    bool add(const std::string& leaderboard, long score, std::time_t time);

    // The best of the submissions to the leaderboard made at or after `since`: every submission is
    // the one local player's, so this is the player's one row of the board.
    std::optional<long> best(const std::string& leaderboard, std::time_t since) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    bool save() const;

    std::string path_;
    std::vector<Entry> entries_;
};
