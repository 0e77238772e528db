#pragma once

#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"

#include <string>

namespace engine {

// The persistent settings file: a string -> value map, read once on first use and written whole by
// flush(). Values are kept as text; a typed getter returns its default when the key is absent or its
// text does not read as that type.
//
// flush() writes a temporary file beside the settings file, syncs it, renames it over the old one and
// syncs the directory, so after a crash at any instant the file holds either every value of the last
// completed flush or every value of the one before. A damaged file is kept aside as "<file>.damaged"
// and the game starts from the entries that could be recovered.
//
// Main thread only.
class UserDefault {
public:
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
    void keepDamagedFile(const std::string& contents);
    FileLayer& files() const;

    std::string filePath_;
    FileLayer* fileLayer_ = nullptr;
    SettingsFormat::Entries entries_;
    bool loaded_ = false;
};

} // namespace engine
