#include "services/LocaleManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextLanguage.h"
#include "engine/core/Texture2D.h"
#include "engine/core/UserDefault.h"
#include "services/DeviceLanguage.h"
#include "services/LocalizedString.h"
#include "storage/DataManager.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>

namespace {

class LocaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* code : {"en", "ja", "zh", "sh"}) {
            directory.write(std::string("assets/localized_") + code + ".json",
                            std::string(R"({"WHICH": ")") + code + R"(", "TEXT_LANGUAGES": ["E", "J", "T", "S"]})");
        }
        engine::FileUtils::getInstance().setResourceRoots({directory.file("assets")});
        engine::UserDefault::getInstance().setFilePath(directory.file("settings.txt"));
    }
    LocaleManager& start(int deviceCode, std::optional<int> savedCode = std::nullopt) {
        if (savedCode) {
            DataManager::getInstance().saveData("KEY_LANGUAGE", *savedCode, true);
        }
        LocaleManager::destroyInstance();
        LocaleManager::setDeviceLanguageSource([deviceCode] { return deviceCode; });
        return LocaleManager::getInstance();
    }
    LocaleManager& startWithTexts(const std::string& json) {
        directory.write("assets/localized_en.json", json);
        return start(ENGLISH);
    }
    int savedLanguage() { return DataManager::getInstance().loadData("KEY_LANGUAGE", -1, true); }

    TempDirectory directory;
    FreshProcessState freshState;
};

} // namespace

TEST_F(LocaleManagerTest, TheLanguageComesFromTheSaveDataElseFromTheDevice) {
    struct Case {
        int device;
        std::optional<int> saved;
        int language;
        bool specified;
        const char* file;
    };
    const Case cases[] = {
        {5, std::nullopt, ENGLISH, false, "en"},
        {0, std::nullopt, ENGLISH, false, "en"},
        {1, std::nullopt, CHINESE_TRADITIONAL, false, "zh"},
        {2, std::nullopt, CHINESE_SIMPLIFIED, false, "sh"},
        {10, std::nullopt, JAPANESE, false, "ja"},
        {11, std::nullopt, ENGLISH, false, "en"},
        {-3, std::nullopt, ENGLISH, false, "en"},
        {0, 10, JAPANESE, true, "ja"},
        {10, 0, ENGLISH, true, "en"},
        {0, 5, 5, true, "en"},
        {0, -2, -2, true, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device << " saved " << c.saved.value_or(-1));
        engine::UserDefault::getInstance().setFilePath(
            directory.file(std::to_string(c.device) + "-" + std::to_string(c.saved.value_or(-1))));
        LocaleManager& locale = start(c.device, c.saved);
        EXPECT_EQ(locale.getLanguage(), c.language);
        EXPECT_EQ(locale.isSpecified(), c.specified);
        EXPECT_EQ(locale.getString("WHICH"), c.file);
        const std::map<std::string, std::string> tags = {
            {"en", "en"}, {"ja", "ja"}, {"zh", "zh-Hant"}, {"sh", "zh-Hans"}};
        EXPECT_EQ(engine::TextLanguage::get(), tags.at(c.file)) << "the fonts follow the texts";
    }
}

TEST_F(LocaleManagerTest, ADeviceLanguageBecomesTheSavedOneWhenSetAgain) {
    LocaleManager& locale = start(5);
    EXPECT_EQ(savedLanguage(), -1);
    EXPECT_TRUE(locale.setLanguage(locale.getLanguage()));
    EXPECT_EQ(savedLanguage(), ENGLISH);
    EXPECT_FALSE(locale.isSpecified());
}

TEST_F(LocaleManagerTest, SetLanguageRefusesUnacceptedCodesAndTheSavedLanguage) {
    LocaleManager& locale = start(ENGLISH, JAPANESE);
    // -32, -31, -30 and -22 would shift onto the accepted bits 0, 1, 2 and 10 without the sign check.
    for (const int code : {10, 5, 11, 3, 9, -2, -1, 32, 1000, -32, -31, -30, -22, INT_MIN}) {
        EXPECT_FALSE(locale.setLanguage(code)) << code;
        EXPECT_EQ(locale.getLanguage(), JAPANESE);
        EXPECT_EQ(locale.getString("WHICH"), "ja");
        EXPECT_EQ(savedLanguage(), JAPANESE);
    }
    EXPECT_TRUE(locale.setLanguage(CHINESE_SIMPLIFIED));
    EXPECT_EQ(locale.getString("WHICH"), "sh");
    EXPECT_EQ(engine::TextLanguage::get(), "zh-Hans");
    EXPECT_EQ(savedLanguage(), CHINESE_SIMPLIFIED);
    EXPECT_TRUE(locale.isSpecified());
}

TEST_F(LocaleManagerTest, AMissingFileFallsBackToJapaneseThenToTheKeys) {
    std::filesystem::remove(directory.file("assets/localized_zh.json"));
    EXPECT_EQ(start(CHINESE_TRADITIONAL).getString("WHICH"), "ja");
    EXPECT_EQ(engine::TextLanguage::get(), "ja") << "the Japanese texts get the Japanese glyphs";
    std::filesystem::remove(directory.file("assets/localized_ja.json"));
    EXPECT_EQ(start(CHINESE_TRADITIONAL).getString("WHICH"), "WHICH");
}

TEST_F(LocaleManagerTest, LookUpsResolveEveryShapeAndFallBackOnAnythingElse) {
    LocaleManager& locale = startWithTexts(R"({
        "TEXT_PLAIN": "plain",
        "TEXT_LIST": ["a", "b", "c", "d"],
        "TEXT_EMPTY": [],
        "INFORM": [["name 0", "description 0"], ["name 1", "description 1"]],
        "TEXT_OK": 5,
        "TEXT_SHARE_DESC": [1, "b"],
        "PIECE_INFORM": [["n", 3]],
        "TEXT_NULL": null,
        "TEXT_OBJECT": {"a": "b"}
    })");
    struct Case {
        const char* key;
        std::vector<int> indices;
        const char* defaultText;
        const char* expected;
    };
    const Case cases[] = {
        {"TEXT_PLAIN", {}, "", "plain"},
        {"TEXT_PLAIN", {3, 1}, "", "plain"},
        {"TEXT_MISSING", {}, "", "TEXT_MISSING"},
        {"TEXT_MISSING", {}, "default", "default"},
        {"TEXT_LIST", {0}, "", "a"},
        {"TEXT_LIST", {3}, "", "d"},
        {"TEXT_LIST", {4}, "", "TEXT_LIST"},
        {"TEXT_LIST", {-1}, "default", "default"},
        {"TEXT_LIST", {1, 0}, "", "TEXT_LIST"},
        {"TEXT_LIST", {}, "", "TEXT_LIST"},
        {"TEXT_EMPTY", {0}, "", "TEXT_EMPTY"},
        {"INFORM", {1, 1}, "", "description 1"},
        {"INFORM", {0, 0}, "", "name 0"},
        {"INFORM", {1}, "", "INFORM"},
        {"INFORM", {2, 0}, "", "INFORM"},
        {"INFORM", {0, 2}, "", "INFORM"},
        {"TEXT_OK", {}, "", "TEXT_OK"},
        {"TEXT_OK", {0}, "default", "default"},
        {"TEXT_SHARE_DESC", {0}, "", "TEXT_SHARE_DESC"},
        {"TEXT_SHARE_DESC", {1}, "", "b"},
        {"PIECE_INFORM", {0, 0}, "", "n"},
        {"PIECE_INFORM", {0, 1}, "", "PIECE_INFORM"},
        {"TEXT_NULL", {}, "", "TEXT_NULL"},
        {"TEXT_OBJECT", {0}, "", "TEXT_OBJECT"},
    };
    for (const Case& c : cases) {
        const std::string found = c.indices.empty() ? locale.getString(c.key, c.defaultText)
                                                    : locale.getString(c.key, c.indices, c.defaultText);
        EXPECT_EQ(found, c.expected) << c.key << " with " << c.indices.size() << " indices";
    }
    EXPECT_EQ(locale.getString("TEXT_SHARE_DESC", "default"), "default");
    EXPECT_EQ(locale.getStringArraySize("TEXT_LIST"), 4);
    EXPECT_EQ(locale.getStringArraySize("INFORM"), 2);
    EXPECT_EQ(locale.getStringArraySize("TEXT_EMPTY"), 0);
    EXPECT_EQ(locale.getStringArraySize("TEXT_PLAIN"), 0);
    EXPECT_EQ(locale.getStringArraySize("TEXT_MISSING"), 0);
    EXPECT_EQ(LocalizedString("TEXT_PLAIN"), "plain");
    EXPECT_EQ(LocalizedString("TEXT_MISSING", "default"), "default");
}

TEST_F(LocaleManagerTest, AFileThatIsNoObjectAnswersEveryLookUpWithTheFallback) {
    for (const char* text :
         {"{\"TEXT_PLAIN\": \"plain\",}", "[\"plain\"]", "", "\xef\xbb\xbf{}", "{\"A\": \"\xff\"}x"}) {
        LocaleManager& locale = startWithTexts(text);
        EXPECT_EQ(locale.getString("TEXT_PLAIN"), "TEXT_PLAIN") << text;
        EXPECT_EQ(locale.getString("TEXT_PLAIN", {0}, "default"), "default");
        EXPECT_EQ(locale.getStringArraySize("TEXT_PLAIN"), 0);
        EXPECT_EQ(locale.getLanguageString(), "TEXT_LANGUAGES");
    }
}

TEST_F(LocaleManagerTest, TheLanguageNameFollowsTheDisplayOrder) {
    const std::pair<int, const char*> cases[] = {
        {ENGLISH, "E"}, {JAPANESE, "J"}, {CHINESE_TRADITIONAL, "T"}, {CHINESE_SIMPLIFIED, "S"}, {7, "E"}};
    for (const auto& [code, name] : cases) {
        engine::UserDefault::getInstance().setFilePath(directory.file("settings-" + std::to_string(code)));
        EXPECT_EQ(start(ENGLISH, code).getLanguageString(), name) << code;
    }
}

TEST_F(LocaleManagerTest, SpritesAreMadeFromTheKeysString) {
    LocaleManager& locale = startWithTexts(R"({"IMAGE_BG": "bg_ad_cross_promotion.png", "IMAGE_NUMBER": 5})");
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.reset();
    engine::Texture2D* const texture = engine::Texture2D::create("bg.png", 64, 32);
    frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(texture), "bg_ad_cross_promotion.png");

    engine::Sprite* const sprite = locale.getSprite("IMAGE_BG", true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(64, 32));
    EXPECT_EQ(locale.getSpriteFrame("IMAGE_BG", true), frames.getSpriteFrameByName("bg_ad_cross_promotion.png"));
    EXPECT_EQ(locale.getSprite("IMAGE_MISSING", true), nullptr);
    EXPECT_EQ(locale.getSprite("IMAGE_NUMBER", true), nullptr);
    EXPECT_TRUE(frames.getMissingFrames().empty());

    // A file that is not there gives the engine's empty sprite, never null.
    engine::Sprite* const fromFile = locale.getSprite("IMAGE_BG", false);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), engine::Size(0, 0));
    frames.reset();
    engine::AutoreleasePool::getInstance().drain();
}

TEST(DeviceLanguage, MapsDeviceLocalesToLanguageCodes) {
    struct Case {
        const char* locale;
        int code;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 0},  {"ja_JP.UTF-8", 10}, {"zh_TW", 1}, {"zh_HK", 1},
        {"zh-CN", 2},        {"zh_CN.GB2312", 2}, {"zh", 1},    {"de_DE@euro", 5},
        {"ko", 9},           {"fi_FI", 0},        {"C", 0},     {"", 0},
        {"PT_br", 12},       {"zh_SG.UTF-8", 2},  {"zh_MY", 2}, {"zh_cn", 2},
        {"zh_TW@stroke", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceLanguage::codeForLocaleName(c.locale), c.code) << c.locale;
    }
}

TEST(DeviceLanguage, MapsAndroidLanguageTagsToLanguageCodes) {
    struct Case {
        const char* tag;
        int code;
    };
    const Case cases[] = {
        {"ja-JP", 10},
        {"ja", 10},
        {"en-US", 0},
        {"zh-CN", 2},
        {"zh-Hans-CN", 2},
        {"zh_CN_#Hans", 2},
        {"zh-Hant-TW", 1},
        {"zh-TW", 1},
        {"zh-HK", 1},
        {"zh-cn", 2},
        {"de-DE", 5},
        {"es-419", 6},
        {"nb-NO", 14},
        {"fr-CA-x-priv", 3},
        {"und", 0},
        {"", 0},
        {"sr-Latn-RS", 0},
        {"zh-CHN", 1},
        // The script decides first, then the region: Singapore and Malaysia write simplified.
        {"zh-Hans", 2},
        {"zh-Hans-SG", 2},
        {"zh-Hans-MY", 2},
        {"zh-SG", 2},
        {"zh_SG", 2},
        {"zh-MY", 2},
        {"zh-Hant", 1},
        {"zh-Hant-CN", 1},
        {"zh_CN_#Hant", 1},
        {"zh-hans-tw", 2},
        {"zh-Hant-SG", 1},
        {"zh-MO", 1},
        {"zh", 1},
        {"zh-x-hans", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceLanguage::codeForLanguageTag(c.tag), c.code) << c.tag;
    }
}
