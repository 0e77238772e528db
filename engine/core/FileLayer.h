#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The few raw file operations a durable save is built from. The settings file goes through this
// interface so that tests can fail any single step (for example the rename after a complete write).
class FileLayer {
public:
    enum class ReadResult { Ok, Missing, Failed, NotRegular, TooLarge };
    enum class CreateResult { Created, Exists, Failed };

    // Far above any file the game keeps; a bigger one is refused rather than read into memory.
    static constexpr size_t kReadLimit = 16 * 1024 * 1024;

    virtual ~FileLayer() = default;

    // Whole contents into `contents`. Missing only when nothing is at the path; a directory, pipe,
    // device or symbolic link is NotRegular and is never read (nor what a link points to), a file over
    // kReadLimit is TooLarge.
    virtual ReadResult read(const std::string& path, std::string& contents) = 0;
    // Creates or truncates the file, writes every byte and syncs them to the device before closing.
    virtual bool writeSynced(const std::string& path, std::string_view bytes) = 0;
    // As writeSynced, but only as a new file: an entry already at the path (a file, a link, dangling or
    // not) is never opened and gives Exists. On Failed nothing is left at the path.
    virtual CreateResult createSynced(const std::string& path, std::string_view bytes) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // Makes a rename inside the directory survive a power cut.
    virtual bool syncDirectory(const std::string& directory) = 0;
    virtual bool remove(const std::string& path) = 0;

    // The durable replace of a whole file: the bytes go into a fresh temporary beside it, created
    // exclusively (never through a link or someone else's entry), then renamed over the path, and the
    // directory is synced. On failure the path keeps its old contents and no temporary is left.
    bool replaceSynced(const std::string& path, std::string_view bytes);

    // A short phrase for a log line or a tool's message, such as "not a regular file".
    static const char* describe(ReadResult result);

    // The real file system.
    static FileLayer& system();
};

} // namespace engine
