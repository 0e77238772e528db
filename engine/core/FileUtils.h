#pragma once

#include "engine/core/FileSource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds and reads the shipped files. A relative name is looked up under every search path of every
// resource root, in that order: the search paths in the order they were added, the first being the
// root itself. Also knows the one writable directory.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Directories that hold the assets, searched in order. The default is the current directory.
    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const { return roots_; }

    // Appends a sub-directory of every root to the search (for example "artworks").
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of the first match, or "" when the file is nowhere. Absolute names are used as given.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file contents; empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // Whole contents of a path fullPathForFilename gave; empty when it cannot be read.
    std::vector<uint8_t> getDataFromFullPath(const std::string& fullPath) const;

    // Where relative candidates are looked up and read; null puts the disk back.
    void setFileSource(std::shared_ptr<FileSource> source);

    // Where the game may write (the settings file, screenshots). Ends with '/'; created on demand.
    // Unless set, a folder of the application's name in the user's data directory.
    void setWritablePath(const std::string& directory);
    std::string getWritablePath() const;

    // The application names its folder once at start-up; reset() keeps it.
    void setWritableFolderName(const std::string& name);

    // Back to the defaults: current directory, no extra search paths, the user's data directory, the disk.
    void reset();

private:
    FileUtils();
    std::shared_ptr<FileSource> sourceFor(const std::string& path) const;
    bool readFullPath(const std::string& fullPath, std::string& contents) const;

    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string writableFolderName_ = "app";
    std::shared_ptr<FileSource> source_;
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;
};

} // namespace engine
