#pragma once

#include <string>
#include <string_view>

namespace engine {

// The few raw file operations a durable save is built from. The settings file goes through this
// interface so that tests can fail any single step (for example the rename after a complete write).
class FileLayer {
public:
    enum class ReadResult { Ok, Missing, Failed };

    virtual ~FileLayer() = default;

    // Whole contents into `contents`; Missing only when the file does not exist.
    virtual ReadResult read(const std::string& path, std::string& contents) = 0;
    // Creates or truncates the file, writes every byte and syncs them to the device before closing.
    virtual bool writeSynced(const std::string& path, std::string_view bytes) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // Makes a rename inside the directory survive a power cut.
    virtual bool syncDirectory(const std::string& directory) = 0;
    virtual bool remove(const std::string& path) = 0;

    // The real file system.
    static FileLayer& system();
};

} // namespace engine
