#pragma once

#include <string>

// Receives the bridge's common callbacks that are neither share results nor ranks.
class CommonListener {
public:
    virtual ~CommonListener() = default;
    virtual void onCommonEvent(const std::string& key, const std::string& value) = 0;
};
