#pragma once

#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"

#include <string>

namespace engine {

// The persistent settings file: a string -> value map, read once on first use and written whole by
// flush(). Values are kept as text; a typed getter returns its default when the key is absent or its
// text does not read as that type.
//
// flush() writes a new temporary file of a random name beside the settings file (never an entry that
// is already there), syncs it, renames it over the old one and syncs the directory, so after a crash at
// any instant the file holds either every value of the last completed flush or every value of the one
// before. A file that cannot be used is set aside as "<file>.damaged-<n>" (the newest kKeptDamagedCopies
// stay) and the game starts from the entries that could be recovered: a damaged file is copied, one that
// cannot be read even on a second try, or is no regular file, or is over FileLayer::kReadLimit, is moved.
// When that fails the file is left untouched and flush() refuses to replace it.
//
// Main thread only.
class UserDefault {
public:
    static constexpr size_t kKeptDamagedCopies = 5;

    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    bool hasKey(const std::string& key);

    // Setters change the map only; nothing reaches the disk before flush().
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // True only when the whole map is durably on disk. A failure is logged and leaves the previous
    // file in place.
    bool flush();

    // Every entry as stored text, for support tools.
    const SettingsFormat::Entries& entries();

    // The file in use; by default "settings.txt" in the writable directory.
    std::string getFilePath() const;
    // Switches to another file (a test's or a support tool's); it is read on next use.
    void setFilePath(const std::string& path);
    // Routes file access through another layer (null: the real file system). Not owned.
    void setFileLayer(FileLayer* layer);
    // Forgets everything in memory and returns to the default file and file layer.
    void reset();

private:
    UserDefault() = default;

    void ensureLoaded();
    void load();
    void removeStaleTemporaries(const std::string& path);
    void keepDamagedCopy(const std::string& path, const std::string& contents);
    void moveAside(const std::string& path, FileLayer::ReadResult why);
    void pruneDamagedCopies(const std::string& path);
    FileLayer& files() const;

    std::string filePath_;
    FileLayer* fileLayer_ = nullptr;
    SettingsFormat::Entries entries_;
    bool loaded_ = false;
    // An unusable file that could not be set aside stays where it is and is never replaced.
    bool protectFile_ = false;
};

} // namespace engine
