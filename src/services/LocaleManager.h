#pragma once

#include "services/LanguageCode.h"
#include "services/LocalizedTexts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteFrame;
} // namespace engine

// The single source of every visible text. Holds the current language and its localized text file.
//
// The language is chosen once at construction: the saved "KEY_LANGUAGE" when there is one (kept as
// it is, even when it is not one of the four languages), else the device language when accepted,
// else English. Accepted codes are 0, 1, 2 and 10. Files: 1 "localized_zh.json", 2
// "localized_sh.json", 10 "localized_ja.json", anything else "localized_en.json"; a missing file is
// replaced by the Japanese one.
//
// Main thread only.
class LocaleManager {
public:
    using DeviceLanguageSource = std::function<int()>;

    static LocaleManager& getInstance();
    // Used at the next construction; by default the desktop locale (DeviceLanguage::fromEnvironment).
    static void setDeviceLanguageSource(DeviceLanguageSource source);
    // The device language (not the game's) from that source, as the platform's language code.
    static int deviceLanguage();
    // Drops the singleton so that the next getInstance() chooses the language again.
    static void destroyInstance();

    static bool isAccepted(int code);
    static std::string fileNameFor(int code);

    int getLanguage() const { return language_; }
    // True when the language came from the save data at construction.
    bool isSpecified() const { return specified_; }
    // Switches to an accepted code, saves it and reloads the texts. Refuses (false) other codes, and
    // the current language when it came from the save data.
    bool setLanguage(int code);

    std::string getString(const std::string& key, const std::string& defaultText = "") const;
    std::string getString(const std::string& key, const std::vector<int>& indices,
                          const std::string& defaultText = "") const;
    static std::string getStringFromArray(const rapidjson::Value& value, const std::vector<int>& indices,
                                          const std::string& fallback);
    int getStringArraySize(const std::string& key) const;
    // Null when the key names no string; a missing picture gives the engine's empty sprite.
    engine::Sprite* getSprite(const std::string& key, bool fromFrameCache) const;
    engine::SpriteFrame* getSpriteFrame(const std::string& key, bool fromFrameCache) const;
    // The current language's entry of "TEXT_LANGUAGES" (English, Japanese, traditional, simplified).
    std::string getLanguageString() const;

private:
    LocaleManager();

    void loadTexts(int code);

    bool specified_ = false;
    int language_ = ENGLISH;
    LocalizedTexts texts_;
};
