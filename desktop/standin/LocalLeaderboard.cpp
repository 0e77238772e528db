/*
 * Keeps submitted scores in a list in memory that mirrors a tab-separated text file. load replaces
 * the list with the lines parse accepts, add appends one entry and has save rewrite the whole file
 * from the list, and best scans the list without touching the file. load has to come before the
 * first add: save writes just what the list holds, so scores not yet loaded would be lost from the
 * file.
 */
#include "desktop/standin/LocalLeaderboard.h"

#include "engine/core/FileLayer.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

constexpr const char* kTag = "LocalLeaderboard";

// The whole text must be the number: "12x" stops short of the end and fails, as do an empty text,
// a leading space and a value too large for the type.
template <typename Number> bool readNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// For "100 TAB 250 TAB weekly" the tabs are at 3 and 7, so the time is "100", the score "250" and
// the name starts at 8. Fewer than two tabs or an empty name fail.
bool parseLine(const std::string& line, LocalLeaderboard::Entry& entry) {
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos || second + 1 == line.size()) {
        return false;
    }
    long long time = 0;
    if (!readNumber(line.substr(0, first), time) ||
        !readNumber(line.substr(first + 1, second - first - 1), entry.score)) {
        return false;
    }
    entry.time = static_cast<std::time_t>(time);
    entry.leaderboard = line.substr(second + 1);
    // A third tab or a carriage return spoils the name, so lines ending in CR LF do not read.
    return entry.leaderboard.find_first_of("\t\r") == std::string::npos;
}

} // namespace

LocalLeaderboard::LocalLeaderboard(std::string path) : path_(std::move(path)) {}

void LocalLeaderboard::load() {
    entries_.clear();
    std::string contents;
    const auto result = engine::FileLayer::system().read(path_, contents);
    if (result != engine::FileLayer::ReadResult::Ok) {
        if (result == engine::FileLayer::ReadResult::Failed) {
            engine::Log::warn(kTag, "could not read the local scores; starting with none");
        }
        return;
    }
    Parsed parsed = parse(contents);
    entries_ = std::move(parsed.entries);
    if (parsed.skipped > 0) {
        engine::Log::warn(kTag, "skipped %zu unreadable lines of the local scores", parsed.skipped);
    }
}

LocalLeaderboard::Parsed LocalLeaderboard::parse(const std::string& text) {
    Parsed parsed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        Entry entry;
        if (parseLine(line, entry)) {
            parsed.entries.push_back(std::move(entry));
        } else if (!line.empty()) {
            ++parsed.skipped;
        }
    }
    return parsed;
}

bool LocalLeaderboard::add(const std::string& leaderboard, long score, std::time_t time) {
    if (leaderboard.empty() || leaderboard.find_first_of("\t\r\n") != std::string::npos) {
        engine::Log::warn(kTag, "a leaderboard name with tabs or line breaks cannot be stored");
        return false;
    }
    // Appended before saving because save writes entries_; a failed write takes the entry off
    // again, so that the list does not run ahead of the file.
    entries_.push_back({time, score, leaderboard});
    if (!save()) {
        entries_.pop_back();
        return false;
    }
    return true;
}

bool LocalLeaderboard::save() const {
    std::string contents;
    for (const Entry& entry : entries_) {
        contents += std::to_string(static_cast<long long>(entry.time)) + '\t' + std::to_string(entry.score) + '\t' +
                    entry.leaderboard + '\n';
    }
    if (!engine::FileLayer::system().replaceSynced(path_, contents)) {
        engine::Log::error(kTag, "could not write the local scores");
        return false;
    }
    return true;
}

std::optional<long> LocalLeaderboard::best(const std::string& leaderboard, std::time_t since) const {
    std::optional<long> highest;
    for (const Entry& entry : entries_) {
        // The first match counts whatever its value, so a board with only negative scores still
        // has a best; no match gives an empty optional.
        if (entry.leaderboard == leaderboard && entry.time >= since && (!highest || entry.score > *highest)) {
            highest = entry.score;
        }
    }
    return highest;
}
