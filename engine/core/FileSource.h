#pragma once

#include <memory>
#include <string>

namespace engine {

// Where FileUtils reads the shipped files from: the disk by default, an archive on a phone. Paths are
// the candidates FileUtils builds (resource root + search path + name); absolute paths always go to
// the disk. Called from any thread.
class FileSource {
public:
    virtual ~FileSource() = default;

    virtual bool isFile(const std::string& path) const = 0;
    // Whole contents; false when the path is no readable file.
    virtual bool read(const std::string& path, std::string& contents) const = 0;

    // The plain file system.
    static std::shared_ptr<FileSource> disk();
};

} // namespace engine
