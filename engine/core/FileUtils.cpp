/*
 * Turns asset names into full paths, reads them through a replaceable FileSource and works out the
 * writable directory. A read by name goes through fullPathForFilename, which probes the candidates
 * and caches the hit, then through readFullPath, which picks the source for that path. Anything
 * that changes the roots, search paths or source also clears the cache, as its entries were found
 * under the old setup. cacheMutex_ guards source_ and fullPathCache_.
 */
#include "engine/core/FileUtils.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kTag = "FileUtils";

std::string withTrailingSlash(std::string directory) {
    // An empty string stays empty; turning it into "/" would make a relative path absolute.
    if (!directory.empty() && directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

std::string defaultWritablePath(const std::string& folderName) {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data and the folder
    // "app" the result is "/data/app/".
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        return withTrailingSlash(dataHome) + folderName + "/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withTrailingSlash(home) + ".local/share/" + folderName + "/";
    }
    return "./";
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a failed lookup return false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

class DiskSource : public FileSource {
public:
    bool isFile(const std::string& path) const override { return isRegularFile(path); }
    bool read(const std::string& path, std::string& contents) const override {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return false;
        }
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
};

} // namespace

std::shared_ptr<FileSource> FileSource::disk() {
    static const std::shared_ptr<FileSource> source = std::make_shared<DiskSource>();
    return source;
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    // Registered once, on the first getInstance call. The lambda needs no capture because instance
    // is static.
    static const ProcessState::Registration registration("FileUtils", ResetRegistry::Level::Engine,
                                                         [] { instance.reset(); });
    return instance;
}

FileUtils::FileUtils() {
    // The constructor shares reset, so the defaults are written in one place.
    reset();
}

void FileUtils::setWritableFolderName(const std::string& name) {
    // A name that is a path could leave the data directory.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        Log::warn(kTag, "refused writable folder name \"%s\"", name.c_str());
        return;
    }
    // Has an effect only while no explicit writable path is set.
    writableFolderName_ = name;
}

void FileUtils::reset() {
    roots_ = {"./"};
    // The single empty search path stands for the root itself: "./" + "" + name.
    searchPaths_ = {""};
    writablePath_.clear();
    std::lock_guard<std::mutex> lock(cacheMutex_);
    source_ = FileSource::disk();
    fullPathCache_.clear();
}

void FileUtils::setFileSource(std::shared_ptr<FileSource> source) {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // Null selects the disk, so source_ is never null and callers can use it unchecked.
    source_ = source ? std::move(source) : FileSource::disk();
    fullPathCache_.clear();
}

std::shared_ptr<FileSource> FileUtils::sourceFor(const std::string& path) const {
    if (!path.empty() && path.front() == '/') {
        return FileSource::disk();
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return source_;
}

bool FileUtils::readFullPath(const std::string& fullPath, std::string& contents) const {
    // An empty path, which is what a failed lookup returns, counts as unreadable and no source is
    // asked.
    return !fullPath.empty() && sourceFor(fullPath)->read(fullPath, contents);
}

void FileUtils::setResourceRoots(std::vector<std::string> roots) {
    roots_.clear();
    for (auto& root : roots) {
        roots_.push_back(withTrailingSlash(std::move(root)));
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    fullPathCache_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    // "artworks" is stored as "artworks/", so that lookups can simply join root, search path and
    // name.
    searchPaths_.push_back(withTrailingSlash(path));
    std::lock_guard<std::mutex> lock(cacheMutex_);
    fullPathCache_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string();
    }
    {
        // The lock ends with this block because sourceFor below takes the same mutex, which is not
        // recursive; holding it would deadlock. It also keeps file probing outside the lock.
        std::lock_guard<std::mutex> lock(cacheMutex_);
        if (const auto found = fullPathCache_.find(name); found != fullPathCache_.end()) {
            return found->second;
        }
    }
    const std::shared_ptr<FileSource> source = sourceFor(name);
    // Search paths form the outer loop. With roots a/ and b/ and search paths "" and img/, x is
    // tried as a/x, b/x, a/img/x, b/img/x.
    for (const auto& searchPath : searchPaths_) {
        for (const auto& root : roots_) {
            std::string candidate = root + searchPath + name;
            if (source->isFile(candidate)) {
                std::lock_guard<std::mutex> lock(cacheMutex_);
                // emplace keeps an entry that another thread stored meanwhile. Misses are not
                // cached, so a file that appears later can still be found.
                fullPathCache_.emplace(name, candidate);
                return candidate;
            }
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    // Missing and unreadable files both return an empty string and differ only in the log; a file
    // that is really empty returns the same without a warning.
    if (path.empty()) {
        Log::warn(kTag, "file not found: %s", name.c_str());
        return {};
    }
    std::string contents;
    if (!readFullPath(path, contents)) {
        Log::warn(kTag, "cannot read %s", name.c_str());
        return {};
    }
    return contents;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string text = getStringFromFile(name);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> FileUtils::getDataFromFullPath(const std::string& fullPath) const {
    std::string contents;
    if (!readFullPath(fullPath, contents)) {
        Log::warn(kTag, "cannot read %s", fullPath.c_str());
        return {};
    }
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = withTrailingSlash(directory);
}

std::string FileUtils::getWritablePath() const {
    // Worked out on each call, so a changed folder name or environment applies at once; an
    // explicit path wins.
    const std::string path = writablePath_.empty() ? defaultWritablePath(writableFolderName_) : writablePath_;
    std::error_code error;
    // A directory that already exists is no error. On failure the path is still returned, so
    // callers must handle a failed write.
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::error(kTag, "cannot create the writable directory: %s", error.message().c_str());
    }
    return path;
}

} // namespace engine
