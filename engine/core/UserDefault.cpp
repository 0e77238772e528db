#include "engine/core/UserDefault.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "settings.txt";

template <typename Number> bool parseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end && !text.empty();
}

template <typename Number> std::string formatExact(Number value, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    return buffer;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    static const ProcessState::Registration registration("UserDefault", ResetRegistry::Level::Engine,
                                                         [] { instance.reset(); });
    return instance;
}

FileLayer& UserDefault::files() const {
    return fileLayer_ ? *fileLayer_ : FileLayer::system();
}

std::string UserDefault::getFilePath() const {
    return filePath_.empty() ? FileUtils::getInstance().getWritablePath() + kFileName : filePath_;
}

void UserDefault::setFilePath(const std::string& path) {
    filePath_ = path;
    entries_.clear();
    loaded_ = false;
}

void UserDefault::setFileLayer(FileLayer* layer) {
    fileLayer_ = layer;
}

void UserDefault::reset() {
    filePath_.clear();
    fileLayer_ = nullptr;
    entries_.clear();
    loaded_ = false;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) {
        loaded_ = true;
        load();
    }
}

void UserDefault::load() {
    const std::string path = getFilePath();
    std::string contents;
    switch (files().read(path, contents)) {
    case FileLayer::ReadResult::Missing:
        return;
    case FileLayer::ReadResult::Failed: {
        // Moved aside rather than overwritten by the next flush: its bytes may still be recoverable.
        const std::string aside = path + ".damaged";
        const bool moved = files().rename(path, aside);
        Log::error(kTag, "cannot read %s; starting with empty settings; %s %s", path.c_str(),
                   moved ? "the file is kept as" : "could not move it to", aside.c_str());
        return;
    }
    case FileLayer::ReadResult::Ok:
        break;
    }
    SettingsFormat::Parsed parsed = SettingsFormat::parse(contents);
    entries_ = std::move(parsed.entries);
    if (!parsed.intact) {
        keepDamagedFile(contents);
    }
}

void UserDefault::keepDamagedFile(const std::string& contents) {
    const std::string aside = getFilePath() + ".damaged";
    const bool kept = files().writeSynced(aside, contents);
    Log::error(kTag, "settings file %s is damaged: recovered %zu entries; %s %s", getFilePath().c_str(),
               entries_.size(), kept ? "the original is kept as" : "could not keep the original as", aside.c_str());
}

bool UserDefault::flush() {
    ensureLoaded();
    const std::string path = getFilePath();
    const std::string temporary = path + ".tmp";
    FileLayer& layer = files();
    if (!layer.writeSynced(temporary, SettingsFormat::serialize(entries_))) {
        Log::error(kTag, "flush failed: cannot write %s", temporary.c_str());
        layer.remove(temporary);
        return false;
    }
    if (!layer.rename(temporary, path)) {
        Log::error(kTag, "flush failed: cannot replace %s", path.c_str());
        layer.remove(temporary);
        return false;
    }
    if (!layer.syncDirectory(directoryOf(path))) {
        Log::error(kTag, "flush failed: cannot sync the directory of %s", path.c_str());
        return false;
    }
    return true;
}

const SettingsFormat::Entries& UserDefault::entries() {
    ensureLoaded();
    return entries_;
}

bool UserDefault::hasKey(const std::string& key) {
    ensureLoaded();
    return entries_.count(key) != 0;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return defaultValue;
    }
    if (found->second == "true") {
        return true;
    }
    if (found->second == "false") {
        return false;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    int value = 0;
    return found != entries_.end() && parseWhole(found->second, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    float value = 0;
    return found != entries_.end() && parseWhole(found->second, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    double value = 0;
    return found != entries_.end() && parseWhole(found->second, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    const auto found = entries_.find(key);
    return found == entries_.end() ? defaultValue : found->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // 9 significant digits bring every float back exactly.
    setStringForKey(key, formatExact(value, 9));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setStringForKey(key, formatExact(value, 17));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    entries_[key] = value;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    entries_.erase(key);
}

} // namespace engine
