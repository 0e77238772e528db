#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct IdleRun {
    double hours = 1;
    int tapsPerSecond = 0;
    // Holds Trillion/trillion.xml.
    std::string assetRoot;
};

// Plays the idle economy on the real module, one second at a time on a manual clock and with settings
// kept in memory: the taps, then a second of production, then the cheapest purchases it can afford.
// Prints the score and production over time, each item's level and the credit for time away.
// False, printing nothing, when the table is not under the asset root.
bool playIdle(const IdleRun& run, std::ostream& out, std::ostream& err);

// `kobaru-sim idle --hours H [--taps-per-second N] [--assets DIR]`; args start after "idle".
// Returns the exit code.
int runIdleCommand(const std::vector<std::string>& args, const std::string& defaultAssetRoot, std::ostream& out,
                   std::ostream& err);
