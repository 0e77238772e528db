#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <stdlib.h>

// A new private directory under `parent` for one benchmark's files. Without one the benchmark cannot
// run, and falling back to a shared directory would let its clean-up remove files not its own: the
// program stops with the reason.
inline std::string makeScratchDirectory(const std::string& parent) {
    std::string pattern = parent + "/kobaru-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a scratch directory under %s: %s\n", parent.c_str(), std::strerror(errno));
        std::exit(1);
    }
    return pattern;
}
