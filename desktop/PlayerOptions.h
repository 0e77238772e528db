#pragma once

#include "engine/core/Size.h"

#include <string>
#include <vector>

// --server local: the explorer starts a development server of its own.
inline constexpr const char* kLocalServer = "local";

// What the command line asks of the player.
struct PlayerOptions {
    engine::Size frame{720, 1280};
    // Headless: no window, fixed 1/60 s steps; chosen by --headless, by --bench, by --memory-check,
    // or when no display is reachable.
    bool headless = false;
    std::string screenshot;
    // Seconds of game time before the screenshot (headless: then the player ends). Negative: not set.
    double after = -1;
    std::string script;
    bool gallery = false;
    // The gallery or the toolkit demo as the first scene instead of the game's splash.
    bool toolkit = false;
    // The board demo (--board). Autoplay lets the simulator's greedy player play: the board demo with
    // --board, else the whole game through its screens; headless with games > 0 it is a soak.
    bool board = false;
    bool autoplay = false;
    int games = 0;
    // With autoplay: game time per frame as a multiple of the frame's time (see GameSpeed).
    double speed = 1;
    unsigned seed = 1;
    // --explore: seeded random steps through the game for --minutes of game time (see Explore.h);
    // --replay FILE plays a step log again. --resume LINE is the player's own, after a restart.
    bool explore = false;
    double minutes = 5;
    std::string replay;
    size_t resume = 0;
    bool verbose = false;
    // A first scene of the game itself: "game" starts a game at once.
    std::string scene;
    // --tour DIR: every reachable screen written as a PNG into DIR, in one language or "all".
    std::string tour;
    std::string tourLanguage = "all";
    bool bench = false;
    bool memoryCheck = false;
    bool audio = true;
    bool softwareRenderer = false;
    bool stats = false;
    bool help = false;
    // Extra resource roots searched before the built-in ones (the art pack, then assets/).
    std::vector<std::string> assetRoots;
    std::string manifest;
    std::string writablePath;
    // How the stand-in's ad networks behave: "normal", "fail" (videos fail) or "none" (nothing ready).
    std::string ads = "normal";
    // An http or https development server that every web service of the game points at; empty: offline.
    // kLocalServer: the explorer's own (see Explore.h).
    std::string server;
};

// Reads argv. False, with the reason in error, on an unknown option, a missing value or a value out
// of range. `displayAvailable` says whether a window could open at all.
bool parsePlayerOptions(int argc, const char* const* argv, bool displayAvailable, PlayerOptions& options,
                        std::string& error);

const char* playerUsage();
