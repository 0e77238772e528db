/*
 * Opens a zip once and serves whole members of it by name. A lookup first reduces the path to a
 * plain member name, then takes the mutex, because locating, sizing and reading a member all work
 * on the one shared libzip handle. The constructor is private and open calls it only with a valid
 * handle, so a live object holds an open archive until its destructor frees it. A read hands bytes
 * to the caller only after size, length, checksum and close have all passed.
 */
#include "engine/android/ApkFileSource.h"

#include "engine/core/Log.h"

#include <zip.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "ApkFileSource";

// "assets//./data/x.json" -> "assets/data/x.json"; a ".." drops the segment before it.
std::string memberName(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    // The bound is inclusive so that the last segment is handled too. For "a//b" the segments are
    // "a", "" and "b"; the missing slash after "b" clamps end to 4, start becomes 5 and the loop
    // stops.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." with nothing before it is dropped, so "../x" becomes "x" and no name climbs
            // above the archive's root.
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string name;
    for (const auto& segment : segments) {
        name += name.empty() ? segment : "/" + segment;
    }
    return name;
}

} // namespace

std::shared_ptr<ApkFileSource> ApkFileSource::open(const std::string& apkPath, std::string& error) {
    int code = 0;
    // The consistency check turns a truncated or overwritten archive into an error here, not into
    // garbage on some later read.
    zip_t* archive = zip_open(apkPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        error = "cannot open the APK " + apkPath + ": " + zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return nullptr;
    }
    return std::shared_ptr<ApkFileSource>(new ApkFileSource(archive));
}

ApkFileSource::~ApkFileSource() {
    // The archive was opened read-only, so there is nothing to write back and discarding just
    // frees the handle.
    zip_discard(archive_);
}

bool ApkFileSource::isFile(const std::string& path) const {
    const std::string name = memberName(path);
    // Paths such as "", "." or "a/.." reduce to nothing and name no member.
    if (name.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

bool ApkFileSource::read(const std::string& path, std::string& contents) const {
    const std::string name = memberName(path);
    if (name.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return false;
    }
    if (stat.size > kMemberLimit) {
        Log::error(kTag, "%s claims %llu bytes; refused", name.c_str(), static_cast<unsigned long long>(stat.size));
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        Log::error(kTag, "cannot open %s: %s", name.c_str(), zip_strerror(archive_));
        return false;
    }
    // The limit check above bounds this allocation; the size comes from the archive itself.
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    // libzip checks the member's checksum only once a read reaches its end, so read past the last
    // byte: damaged data then fails here instead of reaching the game.
    char beyond = 0;
    const zip_int64_t atEnd = zip_fread(file, &beyond, 1);
    const bool closed = zip_fclose(file) == 0;
    // A read error gives -1 and a short read a smaller count, so both differ from the size here.
    // An empty member passes with 0 for both reads.
    if (got != static_cast<zip_int64_t>(bytes.size()) || atEnd != 0 || !closed) {
        Log::error(kTag, "%s is damaged in the APK", name.c_str());
        return false;
    }
    // Assigned last, so the caller's string is untouched whenever false is returned.
    contents = std::move(bytes);
    return true;
}

} // namespace engine
