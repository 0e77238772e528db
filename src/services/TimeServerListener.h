#pragma once

#include <cstdint>

// Told about every server-time reply that reads.
class TimeServerListener {
public:
    virtual ~TimeServerListener() = default;
    virtual void onServerTimeReceived(int64_t timestamp, int64_t date, int64_t time) = 0;
};
