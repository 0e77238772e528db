#pragma once

#include <cstdint>

// The explorer's own random source (splitmix64): one 64-bit word of state, so a restarted player
// takes it over from the step log and goes on exactly where the killed one stopped.
class ExploreRandom {
public:
    explicit ExploreRandom(uint64_t state) : state_(state) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 .. count - 1; 0 for a count below 1.
    int below(int count) { return count < 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(count)); }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    float between(float low, float high) { return low + static_cast<float>(uniform()) * (high - low); }

    uint64_t state() const { return state_; }

private:
    uint64_t state_;
};
