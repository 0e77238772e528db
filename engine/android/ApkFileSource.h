#pragma once

#include "engine/core/FileSource.h"

#include <memory>
#include <mutex>
#include <string>

typedef struct zip zip_t;

namespace engine {

// The shipped files read straight out of the installed APK (a zip), nothing extracted to disk. Paths
// are member names such as "assets/data/game_data.json"; "." and empty segments are ignored.
class ApkFileSource : public FileSource {
public:
    // Far above any asset the game ships; a member claiming more is refused rather than read.
    static constexpr size_t kMemberLimit = 64 * 1024 * 1024;

    // Null, with the reason in error, when the file is missing or no intact zip.
    static std::shared_ptr<ApkFileSource> open(const std::string& apkPath, std::string& error);
    ~ApkFileSource() override;
    ApkFileSource(const ApkFileSource&) = delete;
    ApkFileSource& operator=(const ApkFileSource&) = delete;

    bool isFile(const std::string& path) const override;
    bool read(const std::string& path, std::string& contents) const override;

private:
    explicit ApkFileSource(zip_t* archive) : archive_(archive) {}

    zip_t* archive_;
    // libzip's archive handle is not safe to share between threads.
    mutable std::mutex mutex_;
};

} // namespace engine
