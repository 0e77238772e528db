#include "engine/core/UserDefault.h"

#include "engine/core/FileUtils.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SettingsSiblings.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kFileName = "settings.txt";
// A name is taken only by chance or by a planted entry; a few fresh ones are plenty.
constexpr int kNameAttempts = 8;

template <typename Number> bool parseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = [&] {
        if constexpr (std::is_floating_point_v<Number>) {
            return FloatChars::read(text.data(), end, out);
        } else {
            return std::from_chars(text.data(), end, out);
        }
    }();
    return error == std::errc() && stop == end && !text.empty();
}

template <typename Number> std::string formatExact(Number value, int digits) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    return buffer;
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
    protectFile_ = false;
}

void UserDefault::setFileLayer(FileLayer* layer) {
    fileLayer_ = layer;
}

void UserDefault::reset() {
    filePath_.clear();
    fileLayer_ = nullptr;
    entries_.clear();
    loaded_ = false;
    protectFile_ = false;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) {
        loaded_ = true;
        load();
    }
}

void UserDefault::load() {
    const std::string path = getFilePath();
    removeStaleTemporaries(path);
    std::string contents;
    FileLayer::ReadResult result = files().read(path, contents);
    if (result == FileLayer::ReadResult::Failed) {
        Log::warn(kTag, "cannot read %s; trying once more", path.c_str());
        result = files().read(path, contents);
    }
    switch (result) {
    case FileLayer::ReadResult::Missing:
        return;
    case FileLayer::ReadResult::Failed:
    case FileLayer::ReadResult::NotRegular:
    case FileLayer::ReadResult::TooLarge:
        moveAside(path, result);
        return;
    case FileLayer::ReadResult::Ok:
        break;
    }
    SettingsFormat::Parsed parsed = SettingsFormat::parse(contents);
    entries_ = std::move(parsed.entries);
    if (!parsed.intact) {
        keepDamagedCopy(path, contents);
    }
}

void UserDefault::removeStaleTemporaries(const std::string& path) {
    for (const std::string& temporary : SettingsSiblings::temporaries(path)) {
        files().remove(temporary);
    }
}

void UserDefault::keepDamagedCopy(const std::string& path, const std::string& contents) {
    std::string copy;
    for (int attempt = 0; attempt < kNameAttempts && copy.empty(); ++attempt) {
        const std::string name = SettingsSiblings::nextDamagedCopyName(path);
        const FileLayer::CreateResult created = files().createSynced(name, contents);
        if (created == FileLayer::CreateResult::Failed) {
            break;
        }
        if (created == FileLayer::CreateResult::Created) {
            copy = name;
        }
    }
    protectFile_ = copy.empty();
    if (protectFile_) {
        Log::error(kTag,
                   "settings file %s is damaged: recovered %zu entries; could not keep a copy, so the file is left as "
                   "it is and nothing will be saved",
                   path.c_str(), entries_.size());
        return;
    }
    Log::error(kTag, "settings file %s is damaged: recovered %zu entries; the original is kept as %s", path.c_str(),
               entries_.size(), copy.c_str());
    pruneDamagedCopies(path);
}

void UserDefault::moveAside(const std::string& path, FileLayer::ReadResult why) {
    // Moved aside rather than overwritten by the next flush: its bytes may still be recoverable.
    const std::string copy = SettingsSiblings::nextDamagedCopyName(path);
    protectFile_ = !files().rename(path, copy);
    if (protectFile_) {
        Log::error(kTag,
                   "settings file %s: %s; starting with empty settings; could not move it to %s, so it is left as it "
                   "is and nothing will be saved",
                   path.c_str(), FileLayer::describe(why), copy.c_str());
        return;
    }
    Log::error(kTag, "settings file %s: %s; starting with empty settings; the file is kept as %s", path.c_str(),
               FileLayer::describe(why), copy.c_str());
    pruneDamagedCopies(path);
}

void UserDefault::pruneDamagedCopies(const std::string& path) {
    const std::vector<std::string> copies = SettingsSiblings::damagedCopies(path);
    for (size_t i = 0; i + kKeptDamagedCopies < copies.size(); ++i) {
        files().remove(copies[i]);
    }
}

bool UserDefault::flush() {
    ensureLoaded();
    const std::string path = getFilePath();
    if (protectFile_) {
        Log::error(kTag, "flush refused: %s could not be set aside and is kept as it is", path.c_str());
        return false;
    }
    if (!files().replaceSynced(path, SettingsFormat::serialize(entries_))) {
        Log::error(kTag, "flush failed: cannot replace %s durably", path.c_str());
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
