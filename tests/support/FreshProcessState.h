#pragma once

#include "engine/core/ProcessState.h"

// Every registered singleton and strategy slot at its first-use state for one fixture. The outermost
// of these resets when it is made, so a fixture made inside another keeps the outer one's set-up;
// each resets when it goes, so nothing installed during the test outlives the fixture members it
// points to. Declare it after any member that must outlive the reset (a directory the state writes to).
class FreshProcessState {
public:
    FreshProcessState() {
        if (depth()++ == 0) {
            engine::ProcessState::reset();
        }
    }
    ~FreshProcessState() {
        --depth();
        engine::ProcessState::reset();
    }
    FreshProcessState(const FreshProcessState&) = delete;
    FreshProcessState& operator=(const FreshProcessState&) = delete;

private:
    static int& depth() {
        static int open = 0;
        return open;
    }
};
