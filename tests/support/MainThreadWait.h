#pragma once

#include "engine/core/MainThreadQueue.h"

#include <chrono>
#include <functional>
#include <thread>

// Drains the main-thread queue, as the frame loop does, until done() or the patience runs out.
inline bool runMainThreadUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine::MainThreadQueue::getInstance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
