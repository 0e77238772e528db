#pragma once

// The one process-wide random source of the game: the 48-bit linear congruential generator of the
// C library's lrand48 family. Every draw is a non-negative 31-bit value; looks (star paths, which idle
// piece plays) draw from it too, so what a game spawns depends on what was drawn before.
class GameRandom {
public:
    static long next();

    // Seeds with the current time in seconds; only the first call of the process seeds.
    static void seedOnceWithTime();

    // Reseeds unconditionally, for tests and tools that need a repeatable sequence.
    static void seed(long value);
};
