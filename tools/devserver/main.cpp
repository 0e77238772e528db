// kobaru-devserver: the game's web services on 127.0.0.1 for the desktop player
// (kobaru-desktop --server http://127.0.0.1:PORT), with switches to make them fail.

#include "DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage = "usage: kobaru-devserver [options]\n"
                               "  --port N          listen on port N (default: one the system picks, printed)\n"
                               "  --fixtures DIR    reply files (default: the source tree's assets/dev-server)\n"
                               "  --delay-ms N      wait N milliseconds before every answer\n"
                               "  --fault KIND      none, status, truncated, garbage, silent or huge (5 MB)\n"
                               "  --status N        the status of --fault status (default 500)\n"
                               "  --time EPOCH      the clocks answer with these epoch seconds\n";

// The whole text must be a decimal number within the bounds, both included: "80" passes, while
// "80x" and "" fail. strtoll clamps an overflowing number to the limit of its type, which the
// range check then refuses. value is written even when the result is false.
bool number(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

} // namespace

int main(int argc, char** argv) {
    DevServer::Options options;
    options.fixtures = KOBARU_DEVSERVER_FIXTURES;
    options.logRequests = true;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Tested before the check for a value, because help is the one option that takes none.
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n%s", option.c_str(), kUsage);
            return 2;
        }
        const char* value = argv[++i];
        long long parsed = 0;
        bool ok = true;
        if (option == "--port") {
            // Port 0 is refused because in the options it means that the system picks one. The
            // cast below runs before ok is tested, but a bad value ends the program before the
            // options are used.
            ok = number(value, 1, 65535, parsed);
            options.port = static_cast<int>(parsed);
        } else if (option == "--fixtures") {
            options.fixtures = value;
        } else if (option == "--delay-ms") {
            ok = number(value, 0, 600000, parsed);
            options.delayMs = static_cast<int>(parsed);
        } else if (option == "--fault") {
            ok = DevServer::parseFault(value, options.fault);
        } else if (option == "--status") {
            ok = number(value, 100, 599, parsed);
            options.status = static_cast<int>(parsed);
        } else if (option == "--time") {
            // The lower bound is 1 because a fixedTime of 0 selects the current time. The upper
            // bound gives 99991231235959, the last time whose year has four digits.
            ok = number(value, 1, 253402300799LL, parsed);
            options.fixedTime = parsed;
        } else {
            std::fprintf(stderr, "unknown option %s\n%s", option.c_str(), kUsage);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "bad value for %s: %s\n", option.c_str(), value);
            return 2;
        }
    }

    // Every thread, the server's too, leaves the signals to sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit the mask of their creator, so this has to come before the server is
    // constructed. Otherwise a signal could end the process through a server thread instead of
    // reaching sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    DevServer server(options);
    if (!server.running()) {
        std::fprintf(stderr, "kobaru-devserver: cannot listen on 127.0.0.1%s\n",
                     options.port > 0 ? " at that port" : "");
        return 1;
    }
    std::printf("kobaru-devserver listening on %s\n", server.address().c_str());
    std::printf("run: kobaru-desktop --server %s\n", server.address().c_str());
    // Output to a pipe is buffered in blocks, so without the flush a script reading the address
    // would not see it while the server runs.
    std::fflush(stdout);
    int received = 0;
    // Blocks the main thread until SIGINT or SIGTERM arrives; requests are served on the other
    // threads meanwhile. The destructor then joins the listening thread as main returns.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
