#pragma once

#include <ctime>
#include <string>
#include <vector>

// Local notifications kept in memory, as the desktop has no notification centre: scheduled, listed,
// cancelled. A later schedule with the same identifier replaces the earlier one.
class NotificationBook {
public:
    struct Entry {
        std::string identifier;
        std::string message;
        // When it would first show.
        std::time_t due = 0;
        bool repeat = false;
        int repeatIntervalMinutes = 0;
    };

    void schedule(const std::string& message, const std::string& identifier, int delayMinutes, bool repeat,
                  int repeatIntervalMinutes, std::time_t now);
    bool isScheduled(const std::string& identifier) const;
    void cancel(const std::string& identifier);
    void cancelAll() { entries_.clear(); }

    const std::vector<Entry>& entries() const { return entries_; }
    // The identifiers, comma-separated, in scheduling order.
    std::string identifiers() const;
    // One line per notification for the log and the screen: "id at YYYY-MM-DD HH:MM: message".
    std::vector<std::string> describe() const;

private:
    std::vector<Entry> entries_;
};
