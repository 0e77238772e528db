#include "model/GameRandom.h"

#include "engine/core/ProcessState.h"

#include <cstdlib>
#include <ctime>

namespace {

// What the C library starts from when nothing seeds it.
constexpr long kUnseededState = 0x1234ABCD;

bool& seeded() {
    static bool once = false;
    static const engine::ProcessState::Registration registration("GameRandom",
                                                                 engine::ResetRegistry::Level::Application, [] {
                                                                     srand48(kUnseededState);
                                                                     once = false;
                                                                 });
    return once;
}

} // namespace

long GameRandom::next() {
    return lrand48();
}

void GameRandom::seedOnceWithTime() {
    if (seeded()) {
        return;
    }
    seed(static_cast<long>(std::time(nullptr)));
}

void GameRandom::seed(long value) {
    srand48(value);
    seeded() = true;
}
