#include "model/GameRandom.h"

#include "engine/core/ProcessState.h"

#include <cstdlib>
#include <ctime>

namespace {

bool& seeded() {
    static bool once = false;
    // Forgets the seed, so the hub seeds again, and puts the generator back where glibc starts it
    // (a state of zero), so draws before any seeding repeat from one reset to the next.
    static const engine::ProcessState::Registration registration("GameRandom",
                                                                 engine::ResetRegistry::Level::Application, [] {
                                                                     unsigned short start[3] = {0, 0, 0};
                                                                     seed48(start);
                                                                     once = false;
                                                                 });
    return once;
}

} // namespace

long GameRandom::next() {
    // A draw changes the generator too, so it registers the reset as seeding does.
    seeded();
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
