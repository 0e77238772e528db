/*
 * Command-line entry that sends play, idle and move to their simulators and turns the results into
 * exit codes. play is parsed here and runs a career that can be stopped by a signal; idle and move
 * hand over to their own commands. Results and requested help go to standard output, errors and
 * usage after a mistake to standard error, so piped output stays free of messages.
 */
#include "sim/CareerSimulator.h"
#include "sim/IdleCommand.h"
#include "sim/MoveCommand.h"
#include "sim/Simulator.h"
#include "storage/StorageIdentity.h"

#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Set by SIGINT or SIGTERM; the career stops before its next game, so its temporary files go as on
// a normal end.
volatile std::sig_atomic_t stopSignal = 0;

// Does no more than store the number, as little else is allowed inside a signal handler. The
// career polls it between games.
void requestStop(int signal) {
    stopSignal = signal;
}

// Called by play alone, once its options are accepted; the other commands keep the default
// handling and end at once.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void printUsage(std::ostream& out) {
    out << "usage:\n"
           "  kobaru-sim play [--games N] [--seed S] [--policy random|greedy] [--assets DIR]\n"
           "                  [--settings durable|memory]\n"
           "      plays N whole games (default 1) with seed S (default 1) and the random player (default),\n"
           "      the settings in a temporary file written as the game writes it (default) or in memory\n"
           "  kobaru-sim move < lines of 'L0,L1,...,L15 D'   (D one of U, D, L, R)\n"
           "  kobaru-sim idle --hours H [--taps-per-second N] [--assets DIR]\n"
           "      plays the idle economy for H hours, tapping N times a second (default 0)\n"
           "  kobaru-sim --help\n";
}

bool isHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// Accepts the text only when all of it is the number and fits the type: for the unsigned seed,
// "-1" and 4294967296 are both refused.
template <typename Number> bool parseNumber(const char* text, Number& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, code] = std::from_chars(text, end, value);
    return text != end && code == std::errc() && stop == end;
}

int play(int argc, char** argv) {
    int games = 1;
    uint32_t seed = 1;
    SimPolicy policy = SimPolicy::Random;
    std::string assets = KOBARU_DEFAULT_ASSET_ROOT;
    SettingsStore store = SettingsStore::Durable;
    // Starts after the program name and the word play.
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (isHelp(argv[i])) {
            printUsage(std::cout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::cerr << "kobaru-sim: " << option << " needs a value\n";
            return 2;
        }
        // Steps onto the value here, so with the loop's own step each option uses up two
        // arguments.
        const char* value = argv[++i];
        if (option == "--games") {
            // Zero is allowed and gives a summary of no games.
            if (!parseNumber(value, games) || games < 0) {
                std::cerr << "kobaru-sim: --games must be a whole number of at least 0, got '" << value << "'\n";
                return 2;
            }
        } else if (option == "--seed") {
            if (!parseNumber(value, seed)) {
                std::cerr << "kobaru-sim: --seed must be a whole number from 0 to 4294967295, got '" << value << "'\n";
                return 2;
            }
        } else if (option == "--policy") {
            if (!parseSimPolicy(value, policy)) {
                std::cerr << "kobaru-sim: --policy must be random or greedy, got '" << value << "'\n";
                return 2;
            }
        } else if (option == "--assets") {
            assets = value;
        } else if (option == "--settings") {
            // Both words are checked first because the choice below turns anything but memory into
            // durable.
            if (std::strcmp(value, "durable") != 0 && std::strcmp(value, "memory") != 0) {
                std::cerr << "kobaru-sim: --settings must be durable or memory, got '" << value << "'\n";
                return 2;
            }
            store = std::strcmp(value, "memory") == 0 ? SettingsStore::Memory : SettingsStore::Durable;
        } else {
            std::cerr << "kobaru-sim: unknown option " << option << "\n";
            printUsage(std::cerr);
            return 2;
        }
    }
    catchStopSignals();
    CareerSummary career;
    // The temporary settings live inside this call, so they have been cleaned up by the time it
    // returns, stopped or not.
    if (!CareerSimulator(seed, policy, assets, store).play(games, career, [] { return stopSignal != 0; })) {
        std::cerr << "kobaru-sim: cannot make a temporary settings file\n";
        return 1;
    }
    // A signal during the last game also lands here, so the summary is left out even though every
    // game was played.
    if (stopSignal != 0) {
        std::cerr << "kobaru-sim: stopped after " << career.games.games << " games; temporary files removed\n";
        // Ended by the signal, as the caller asked, now that nothing is left behind.
        const int signal = stopSignal;
        // The default action has to be back before raising, or the handler would just store the
        // number again and the process would carry on.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        // Reached only if raising did not end the process; follows the shell's convention, 130 for
        // SIGINT (128 + 2).
        return 128 + signal;
    }
    std::cout << formatCareerSummary(career);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Runs before any command, so whichever one follows finds it in place.
    StorageIdentity::install();
    if (argc == 2 && isHelp(argv[1])) {
        printUsage(std::cout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) {
        return play(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "idle") == 0) {
        // Copies the arguments after idle into strings; with none the list is empty, and the
        // command reports the missing hours.
        return runIdleCommand({argv + 2, argv + argc}, KOBARU_DEFAULT_ASSET_ROOT, std::cout, std::cerr);
    }
    // move takes no options, so any extra argument falls through to the usage text and exit code
    // 2.
    if (argc == 2 && std::strcmp(argv[1], "move") == 0) {
        return runMoveCommand(std::cin, std::cout, std::cerr);
    }
    printUsage(std::cerr);
    return 2;
}
