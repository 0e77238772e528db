#include "model/GameRandom.h"

#include <cstdlib>
#include <ctime>

namespace {
bool gSeeded = false;
// The second stream's 48-bit state, in the three 16-bit words nrand48 takes.
unsigned short gVisualState[3] = {0x330e, 0x5eed, 0x0001};

void seedVisual(long value) {
    // Another start than the game's stream, so the two never run in step.
    const unsigned long mixed = static_cast<unsigned long>(value) ^ 0x5deece66dul;
    gVisualState[0] = static_cast<unsigned short>(mixed & 0xffff);
    gVisualState[1] = static_cast<unsigned short>((mixed >> 16) & 0xffff);
    gVisualState[2] = static_cast<unsigned short>((mixed >> 32) & 0xffff);
}
} // namespace

long GameRandom::next() {
    return lrand48();
}

long GameRandom::nextVisual() {
    return nrand48(gVisualState);
}

void GameRandom::seedOnceWithTime() {
    if (gSeeded) {
        return;
    }
    seed(static_cast<long>(std::time(nullptr)));
}

void GameRandom::seed(long value) {
    srand48(value);
    seedVisual(value);
    gSeeded = true;
}
