#pragma once

// The one process-wide random source of the game: the 48-bit linear congruential generator of the
// C library's lrand48 family. Every draw is a non-negative 31-bit value.
//
// Choices that only change the look (star paths, which idle piece plays, which eating sound) draw
// from a second stream of the same kind, so the pieces a game spawns do not depend on the frame rate,
// on how long the player idles or on whether the board is drawn at all.
class GameRandom {
public:
    static long next();
    static long nextVisual();

    // Seeds with the current time in seconds; only the first call of the process seeds.
    static void seedOnceWithTime();

    // Reseeds both streams unconditionally, for tests and tools that need a repeatable sequence.
    static void seed(long value);
};
