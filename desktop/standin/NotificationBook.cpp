/*
 * Keeps the notifications in a plain list in scheduling order. schedule() goes through cancel()
 * first, so an identifier appears at most once, and the caller supplies the current time. Nothing
 * here fires a notification or drops one that is past due; an entry stays until it is cancelled or
 * replaced.
 */
#include "desktop/standin/NotificationBook.h"

#include <algorithm>

void NotificationBook::schedule(const std::string& message, const std::string& identifier, int delayMinutes,
                                bool repeat, int repeatIntervalMinutes, std::time_t now) {
    // A replaced notification moves to the end of the list, and so of identifiers() and
    // describe().
    cancel(identifier);
    // A negative delay counts as due now; 90 minutes become 5400 seconds, multiplied in time_t
    // rather than int.
    entries_.push_back({identifier, message, now + static_cast<std::time_t>(std::max(0, delayMinutes)) * 60, repeat,
                        repeatIntervalMinutes});
}

bool NotificationBook::isScheduled(const std::string& identifier) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.identifier == identifier; });
}

void NotificationBook::cancel(const std::string& identifier) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.identifier == identifier; }),
                   entries_.end());
}

std::string NotificationBook::identifiers() const {
    std::string joined;
    for (const Entry& entry : entries_) {
        joined += (joined.empty() ? "" : ",") + entry.identifier;
    }
    return joined;
}

std::vector<std::string> NotificationBook::describe() const {
    std::vector<std::string> lines;
    for (const Entry& entry : entries_) {
        std::tm local{};
        // The due time is shown in the machine's local time zone.
        localtime_r(&entry.due, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        std::string line = entry.identifier + " at " + when;
        if (entry.repeat) {
            line += " (every " + std::to_string(entry.repeatIntervalMinutes) + " min)";
        }
        lines.push_back(line + ": " + entry.message);
    }
    return lines;
}
