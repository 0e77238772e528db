/*
 * Picks the game's language, loads its text file and answers look-ups from it. The first
 * getInstance() builds the singleton, whose constructor chooses a language code and hands it to
 * loadTexts; setLanguage later repeats that load for a new code. Look-ups go through texts_, and
 * pictures are found the same way, with the text serving as an image name. A device language
 * source has to be set before the singleton is built to affect its choice.
 */
#include "services/LocaleManager.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextLanguage.h"
#include "services/DeviceLanguage.h"
#include "storage/DataManager.h"

namespace {

constexpr const char* kTag = "LocaleManager";
constexpr const char* kLanguageKey = "KEY_LANGUAGE";
constexpr const char* kFallbackFile = "localized_ja.json";
constexpr int kNoSavedLanguage = -1;
// One bit per accepted code: 0x407 has bits 0, 1, 2 and 10 set.
constexpr unsigned kAcceptedMask = 0x407;

std::unique_ptr<LocaleManager>& instance() {
    static std::unique_ptr<LocaleManager> manager;
    // The static makes the reset register once, on first use. Running it empties the pointer, and
    // the next getInstance() builds a new manager.
    static const engine::ProcessState::Registration registration(
        "LocaleManager", engine::ResetRegistry::Level::Application, [] { manager.reset(); });
    return manager;
}

LocaleManager::DeviceLanguageSource& deviceLanguageSource() {
    static LocaleManager::DeviceLanguageSource source = DeviceLanguage::fromEnvironment;
    static const engine::ProcessState::Registration registration("LocaleManager device language",
                                                                 engine::ResetRegistry::Level::Application,
                                                                 [] { source = DeviceLanguage::fromEnvironment; });
    return source;
}

// The language of a text file, as the engine's text backends choose glyph shapes by it.
std::string languageTagOf(const std::string& fileName) {
    // Works from the file name, not the language code, because loadTexts may have swapped the
    // file: code 2 with its file missing shows Japanese text and needs "ja".
    if (fileName == "localized_zh.json") {
        return "zh-Hant";
    }
    if (fileName == "localized_sh.json") {
        return "zh-Hans";
    }
    return fileName == "localized_ja.json" ? "ja" : "en";
}

} // namespace

LocaleManager& LocaleManager::getInstance() {
    if (!instance()) {
        instance().reset(new LocaleManager());
    }
    return *instance();
}

void LocaleManager::setDeviceLanguageSource(DeviceLanguageSource source) {
    // An empty function would throw when called, so it stands for the default source.
    deviceLanguageSource() = source ? std::move(source) : DeviceLanguage::fromEnvironment;
}

int LocaleManager::deviceLanguage() {
    return deviceLanguageSource()();
}

void LocaleManager::destroyInstance() {
    instance().reset();
}

bool LocaleManager::isAccepted(int code) {
    // The range test comes first because shifting by a negative or too large count is undefined.
    // Code 10 shifts the mask to 1 and passes; code 3 gives 0x80, whose lowest bit is 0, and
    // fails.
    return code >= 0 && code <= 10 && (kAcceptedMask >> static_cast<unsigned>(code) & 1u) != 0;
}

std::string LocaleManager::fileNameFor(int code) {
    switch (code) {
    case CHINESE_TRADITIONAL:
        return "localized_zh.json";
    case CHINESE_SIMPLIFIED:
        return "localized_sh.json";
    case JAPANESE:
        return "localized_ja.json";
    default:
        return "localized_en.json";
    }
}

LocaleManager::LocaleManager() {
    const int device = deviceLanguageSource()();
    const int saved = DataManager::getInstance().loadData(kLanguageKey, kNoSavedLanguage, true);
    if (saved == kNoSavedLanguage) {
        specified_ = false;
        // The device's choice is not saved, so a later construction follows the device again until
        // setLanguage stores a code.
        language_ = isAccepted(device) ? device : ENGLISH;
    } else {
        specified_ = true;
        // Not checked with isAccepted: a saved 7 stays the language, while fileNameFor gives it
        // the English file.
        language_ = saved;
    }
    loadTexts(language_);
}

void LocaleManager::loadTexts(int code) {
    std::string name = fileNameFor(code);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(name)) {
        engine::Log::warn(kTag, "%s is missing; using %s", name.c_str(), kFallbackFile);
        name = kFallbackFile;
    }
    texts_.parse(files.getStringFromFile(name));
    // Has to follow the fallback above, so that the glyph shapes match the file really loaded.
    engine::TextLanguage::set(languageTagOf(name));
    if (!texts_.hasEntries()) {
        engine::Log::error(kTag, "%s holds no JSON object; every text falls back to its key", name.c_str());
    }
}

bool LocaleManager::setLanguage(int code) {
    // Without specified_ in the test, choosing the language the device already gave would be
    // refused and never saved.
    if (specified_ && code == language_) {
        return false;
    }
    if (!isAccepted(code)) {
        return false;
    }
    language_ = code;
    DataManager::getInstance().saveData(kLanguageKey, code, true);
    loadTexts(code);
    return true;
}

std::string LocaleManager::getString(const std::string& key, const std::string& defaultText) const {
    return texts_.getString(key, defaultText);
}

std::string LocaleManager::getString(const std::string& key, const std::vector<int>& indices,
                                     const std::string& defaultText) const {
    return texts_.getString(key, indices, defaultText);
}

std::string LocaleManager::getStringFromArray(const rapidjson::Value& value, const std::vector<int>& indices,
                                              const std::string& fallback) {
    return LocalizedTexts::getStringFromArray(value, indices, fallback);
}

int LocaleManager::getStringArraySize(const std::string& key) const {
    return texts_.getStringArraySize(key);
}

engine::Sprite* LocaleManager::getSprite(const std::string& key, bool fromFrameCache) const {
    // The image name is itself a localized text, so each language file can name its own picture.
    const rapidjson::Value* name = texts_.findString(key);
    if (!name) {
        return nullptr;
    }
    const std::string image(name->GetString(), name->GetStringLength());
    return fromFrameCache ? engine::Sprite::createWithSpriteFrameName(image) : engine::Sprite::create(image);
}

engine::SpriteFrame* LocaleManager::getSpriteFrame(const std::string& key, bool fromFrameCache) const {
    engine::Sprite* sprite = getSprite(key, fromFrameCache);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

std::string LocaleManager::getLanguageString() const {
    // The list has its own order, so codes cannot serve as indices: Japanese is code 10 but entry
    // 1. A saved code outside the four languages shows the English entry.
    int index = 0;
    switch (language_) {
    case JAPANESE:
        index = 1;
        break;
    case CHINESE_TRADITIONAL:
        index = 2;
        break;
    case CHINESE_SIMPLIFIED:
        index = 3;
        break;
    default:
        index = 0;
    }
    return getString("TEXT_LANGUAGES", {index}, "");
}
