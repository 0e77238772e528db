#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Scores submitted on this device, for a game-services stand-in that works offline. Kept in a small
// text file, one line per submission, rewritten whole (through a temporary file and a rename) on
// every submission:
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

    // Over the submissions to the leaderboard made at or after `since`:
    std::optional<long> best(const std::string& leaderboard, std::time_t since) const;
    // The newest one, and its rank among them (1 + how many scored higher).
    std::optional<Entry> latest(const std::string& leaderboard, std::time_t since) const;
    int rankOf(const Entry& entry, std::time_t since) const;
    // The highest scores first.
    std::vector<long> top(const std::string& leaderboard, size_t count) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    bool save() const;

    std::string path_;
    std::vector<Entry> entries_;
};
