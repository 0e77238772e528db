#pragma once

#include <cstdio>
#include <string>

// What a shell command printed on its standard output, and its exit status as pclose reports it
// (-1 when it could not be started).
struct CommandRun {
    int status = -1;
    std::string out;
};

inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, count);
    }
    run.status = pclose(pipe);
    return run;
}

// Bytes as lower-case hex digits, for handing binary test data to a script on its standard input.
inline std::string hexDigits(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out.push_back(digits[static_cast<unsigned char>(c) >> 4]);
        out.push_back(digits[static_cast<unsigned char>(c) & 15]);
    }
    return out;
}
