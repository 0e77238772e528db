/*
 * Turns a map of settings into text and reads such text back, judging on the way whether it is
 * complete and well formed. Writing escapes keys and values, so a raw tab can only part the two
 * and a raw newline can only end a line; parsing relies on this, splitting first and unescaping
 * afterwards. Both directions use the same header string, so text written under one header is not
 * intact when read under another.
 */
#include "engine/core/SettingsFormat.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

constexpr std::string_view kEndPrefix = "end ";

// Plain runs go in whole; only the four escaped characters are handled one by one.
void appendEscaped(std::string& out, std::string_view text) {
    // Start of the run not yet copied. For "a", tab, "b" the loop copies "a" at index 1, writes a
    // backslash and "t" and sets this to 2; the append after the loop adds "b".
    size_t plainFrom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char escape;
        switch (text[i]) {
        case '\\':
            escape = '\\';
            break;
        case '\t':
            escape = 't';
            break;
        case '\n':
            escape = 'n';
            break;
        case '\r':
            escape = 'r';
            break;
        default:
            // Continues the for loop, so the code below the switch runs only with escape set.
            continue;
        }
        out.append(text.data() + plainFrom, i - plainFrom);
        out.push_back('\\');
        out.push_back(escape);
        plainFrom = i + 1;
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and makes the whole field unreadable.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out.push_back('\\');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<size_t> parseCount(std::string_view text) {
    size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The whole text must be digits that fit size_t: "3x" stops at the x, short of the end, and is
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return count;
}

std::string& header() {
    static std::string text = "settings 1";
    return text;
}

} // namespace

void SettingsFormat::setHeaderText(std::string text) {
    header() = std::move(text);
}

const std::string& SettingsFormat::headerText() {
    return header();
}

std::string SettingsFormat::serialize(const Entries& entries) {
    std::string out;
    serialize(entries, out);
    return out;
}

void SettingsFormat::serialize(const Entries& entries, std::string& out) {
    out.clear();
    out += header();
    out.push_back('\n');
    for (const auto& [key, value] : entries) {
        appendEscaped(out, key);
        out.push_back('\t');
        appendEscaped(out, value);
        out.push_back('\n');
    }
    out += kEndPrefix;
    // Room for the 20 digits of the largest 64-bit count. to_chars writes no terminator, so the
    // length comes from written.ptr.
    char count[24];
    const auto written = std::to_chars(count, count + sizeof count, entries.size());
    out.append(count, written.ptr);
    out.push_back('\n');
}

SettingsFormat::Parsed SettingsFormat::parse(std::string_view text) {
    Parsed parsed;
    size_t lineCount = 0;
    size_t entryLines = 0;
    bool ended = false;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            // Every line the writer produces ends with a newline: this one was cut short.
            parsed.intact = false;
            break;
        }
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline + 1);
        if (lineCount++ == 0) {
            parsed.intact = parsed.intact && line == header();
            // A first line that differs from the header falls through and is read like the others,
            // so an entry there is still recovered.
            if (line == header()) {
                continue;
            }
        }
        if (ended) {
            parsed.intact = false;
        }
        // An entry whose key begins with "end " is told from the closing line by its tab.
        if (line.substr(0, kEndPrefix.size()) == kEndPrefix && line.find('\t') == std::string_view::npos) {
            const auto count = parseCount(line.substr(kEndPrefix.size()));
            parsed.intact = parsed.intact && count && *count == entryLines;
            ended = true;
            continue;
        }
        const size_t tab = line.find('\t');
        auto key = tab == std::string_view::npos ? std::nullopt : unescape(line.substr(0, tab));
        auto value = tab == std::string_view::npos ? std::nullopt : unescape(line.substr(tab + 1));
        if (!key || !value) {
            parsed.intact = false;
            continue;
        }
        // Counts lines, not keys: a repeated key counts twice, as the map keeps its later value.
        ++entryLines;
        parsed.entries[std::move(*key)] = std::move(*value);
    }
    // Empty text skips the loop and ends up not intact here.
    parsed.intact = parsed.intact && ended;
    return parsed;
}

} // namespace engine
