/*
 * Checks a URL's scheme, finds the program that should take it and starts that program in a
 * process of its own. open() runs these steps in that order, and the first that fails logs a line
 * and returns false. The PATH is searched again on each open(), so a program installed while the
 * game runs is found.
 */
#include "engine/desktop/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "UrlOpener";

// stat() follows symbolic links, so a link to a program counts. The regular-file test is needed
// because a folder can pass the X_OK check too.
bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool hasOpenableScheme(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
}

// Fork twice so init adopts the program: only async-signal-safe calls between fork and exec.
bool spawnDetached(const std::string& path, const std::string& argument) {
    // Built before the fork because allocating memory is not async-signal-safe.
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(argv[0], argv.data());
            // _exit() skips the exit handlers and stdio buffers copied from the player, which must
            // not run or be flushed twice.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The middle process exits right after its own fork, so this wait is short and reaps it.
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string DesktopUrlOpener::findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return isExecutableFile(name) ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For the last folder find() gives npos, which min() cuts to the length; start then passes the
    // length and the loop ends. "/a:/b" gives starts 0, 3 and 6.
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && !name.empty()) {
            const std::string candidate = folder + "/" + name;
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return {};
}

bool DesktopUrlOpener::open(const std::string& url) const {
    if (!hasOpenableScheme(url)) {
        Log::warn(kTag, "refusing to open a URL that is not http, https or mailto");
        return false;
    }
    const std::string program = findProgram(program_);
    if (program.empty()) {
        Log::info(kTag, "would open %s (no %s here)", url.c_str(), program_.c_str());
        return false;
    }
    if (!spawnDetached(program, url)) {
        Log::warn(kTag, "%s could not be started", program.c_str());
        return false;
    }
    Log::info(kTag, "opened %s", url.c_str());
    return true;
}

// The lambda owns its DesktopUrlOpener, so the handler depends on no object of the caller's.
void DesktopUrlOpener::install(std::string program) {
    UrlOpener::install(
        [opener = DesktopUrlOpener(std::move(program))](const std::string& url) { return opener.open(url); });
}

} // namespace engine
