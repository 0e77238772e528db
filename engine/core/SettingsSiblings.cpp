/*
 * Builds and finds the names of files that sit beside a settings file, telling them apart by a
 * mark placed after the file's own name. A single directory scan serves both kinds; each caller
 * then filters the suffixes by its own rule, length for temporaries and a plain number for damaged
 * copies. Nothing here creates, renames or deletes a file, so a result describes the directory
 * only at the moment of the scan.
 */
#include "engine/core/SettingsSiblings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <utility>

namespace engine {
namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr const char* kDamagedMark = ".damaged-";
constexpr size_t kRandomDigits = 16;
// Keeps the next number far from overflow whatever names are planted.
constexpr size_t kMaxCopyDigits = 9;

// Names in the file's directory that are the file's name, `mark` and a suffix, with that suffix.
std::vector<std::pair<std::string, std::string>> siblings(const std::string& path, const std::string& mark) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + mark;
    // A bare file name has an empty parent path, which can't be iterated, so the current directory
    // stands in for it.
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    std::vector<std::pair<std::string, std::string>> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The strict size comparison demands a suffix of at least one character. For "a.cfg" and
        // the temporary mark, "a.cfg.tmp-" is skipped and "a.cfg.tmp-x" is found with suffix "x".
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            found.emplace_back(it->path().string(), name.substr(prefix.size()));
        }
    }
    return found;
}

// Accepts digits only, up to the end of the text, so "3.bak" is not a copy number.
bool parseNumber(const std::string& text, unsigned long& number) {
    if (text.size() > kMaxCopyDigits) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end;
}

std::vector<std::pair<unsigned long, std::string>> numberedCopies(const std::string& path) {
    std::vector<std::pair<unsigned long, std::string>> copies;
    for (auto& [sibling, suffix] : siblings(path, kDamagedMark)) {
        unsigned long number = 0;
        if (parseNumber(suffix, number)) {
            copies.emplace_back(number, std::move(sibling));
        }
    }
    // Pairs compare by number first, which puts 10 after 9; sorting the names as text would put it
    // before 2.
    std::sort(copies.begin(), copies.end());
    return copies;
}

} // namespace

std::string SettingsSiblings::temporaryName(const std::string& path) {
    // Seeded once: opening the system's random device at every flush cost more than the flush. The
    // exclusive create, not the name, is what keeps a planted entry from being used.
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name = path + kTemporaryMark;
    // Each digit carries 4 random bits, 64 in all. The length must stay kRandomDigits, as
    // temporaries() recognises leftovers by it.
    for (size_t i = 0; i < kRandomDigits; ++i) {
        name.push_back("0123456789abcdef"[digit(random)]);
    }
    return name;
}

std::vector<std::string> SettingsSiblings::temporaries(const std::string& path) {
    std::vector<std::string> found;
    for (auto& [sibling, suffix] : siblings(path, kTemporaryMark)) {
        if (suffix.size() == kRandomDigits) {
            found.push_back(std::move(sibling));
        }
    }
    return found;
}

std::vector<std::string> SettingsSiblings::damagedCopies(const std::string& path) {
    std::vector<std::string> names;
    for (auto& [number, sibling] : numberedCopies(path)) {
        names.push_back(std::move(sibling));
    }
    return names;
}

std::string SettingsSiblings::nextDamagedCopyName(const std::string& path) {
    const auto copies = numberedCopies(path);
    // Continues from the highest number and doesn't fill gaps: with copies 1, 2 and 5 present the
    // next is 6, so number order remains age order.
    const unsigned long next = copies.empty() ? 1 : copies.back().first + 1;
    return path + kDamagedMark + std::to_string(next);
}

} // namespace engine
