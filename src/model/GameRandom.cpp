#include "model/GameRandom.h"

#include <cstdlib>
#include <ctime>

namespace {
bool gSeeded = false;
}

long GameRandom::next() {
    return lrand48();
}

void GameRandom::seedOnceWithTime() {
    if (gSeeded) {
        return;
    }
    seed(static_cast<long>(std::time(nullptr)));
}

void GameRandom::seed(long value) {
    srand48(value);
    gSeeded = true;
}
