// On a phone every shipped file is read out of the APK: a damaged or hostile zip is refused, or its
// members read or refused, without a crash and without a member larger than the limit.
#include "engine/android/ApkFileSource.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The members the seeds hold, and a path the reader must clean before it asks the zip.
const char* const kMembers[] = {"assets/data/game_data.json", "assets/./data//texts.txt", "assets/empty.txt",
                                "AndroidManifest.xml", "missing.txt"};

// libzip opens archives by path, so each input is written to a file of this process.
std::string inputPath() {
    return "/tmp/kobaru-fuzz-apk-" + std::to_string(getpid()) + ".zip";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = inputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) {
        return 0;
    }
    std::string error;
    const auto apk = engine::ApkFileSource::open(path, error);
    if (apk == nullptr && error.empty()) {
        std::abort();
    }
    if (apk != nullptr) {
        for (const char* member : kMembers) {
            std::string contents;
            if (apk->read(member, contents) && contents.size() > engine::ApkFileSource::kMemberLimit) {
                std::abort();
            }
            (void)apk->isFile(member);
        }
    }
    std::remove(path.c_str());
    return 0;
}
