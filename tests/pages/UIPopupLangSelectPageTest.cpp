/*
 * Checks what a choice on the language page changes: the stored language, the texts and the sheet
 * from which the sprite frame cache takes its worded pictures. SetUp adds the art pack to the
 * resource roots, loads the sheet of the current language and only then builds the page, which
 * needs those frames. A tap on a language reports through the page's second callback whether
 * anything changed. Two tests then drop LocaleManager after a restart to see what was stored, and
 * the last one rebuilds whole pages to look for texts left in the old language.
 */
#include "pages/UIPopupLangSelectPage.h"

#include "PagesFixture.h"

#include "model/GameManager.h"
#include "model/ModelSandbox.h"
#include "pages/UIPopupAchievementPage.h"
#include "pages/UIPopupGameOverContinuePage.h"
#include "services/LocaleManager.h"
#include "services/LocalizedTexts.h"
#include "storage/DataManager.h"

#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// The generated art pack behind the test's own frames, with the language sheet of the start loaded.
class LangSelectPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto roots = engine::FileUtils::getInstance().getResourceRoots();
        roots.push_back(std::string(KOBARU_ART_PACK_DIR) + "/");
        engine::FileUtils::getInstance().setResourceRoots(roots);
        // ASSERT ends SetUp here if the sheet cannot be loaded, before a page is built without its
        // pictures.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            UIPopupLangSelectPage::languageSheet(LocaleManager::getInstance().getLanguage())));
        // Both callbacks write to one list, so a lone "same" or "changed" also shows that the
        // close callback was not called along with it.
        page = fixture.present(
            UIPopupLangSelectPage::create([this](engine::Ref*) { changes.push_back("close"); },
                                          [this](bool changed) { changes.push_back(changed ? "changed" : "same"); }),
            3015);
    }
    // Which sheet the frame with words on it comes from now; empty when none has it.
    static std::string sheetOfWordedFrame() {
        // The frame name is the same in the different language sheets, so the key of the texture
        // behind it, with "lang_ja" or "lang_sh" in it, tells which sheet is loaded.
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("top_txt.png");
        return frame != nullptr && frame->getTexture() != nullptr ? frame->getTexture()->getKey() : "";
    }

    PagesFixture fixture;
    UIPopupLangSelectPage* page = nullptr;
    std::vector<std::string> changes;
};

} // namespace

TEST_F(LangSelectPageTest, ChoosingTheCurrentLanguageChangesNothingAndClosesThePage) {
    // Set before the snapshot, so that whatever this call stores is already part of it and only a
    // write by the tap can make a difference.
    LocaleManager::getInstance().setLanguage(JAPANESE);
    const auto before = ModelSandbox::storedEntries();
    const std::string sheet = sheetOfWordedFrame();
    fixture.tapOn("japanese", page);
    EXPECT_THAT(changes, ElementsAre("same"));
    EXPECT_EQ(ModelSandbox::storedEntries(), before) << "KEY_LANGUAGE is not written again";
    EXPECT_EQ(sheetOfWordedFrame(), sheet) << "no sheet was unloaded";
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
}

TEST_F(LangSelectPageTest, ANewChoiceSwapsTheSheetSwitchesTheTextsAndSurvivesARestart) {
    ASSERT_EQ(LocaleManager::getInstance().getLanguage(), ENGLISH);
    EXPECT_NE(sheetOfWordedFrame().find("lang_ja"), std::string::npos) << "English uses the Japanese sheet";
    // English and Japanese share a sheet, so it takes a move to Chinese to see the texture key
    // change.
    fixture.tapOn("simplified", page);
    EXPECT_THAT(changes, ElementsAre("changed"));
    EXPECT_EQ(LocaleManager::getInstance().getLanguage(), CHINESE_SIMPLIFIED);
    EXPECT_NE(sheetOfWordedFrame().find("lang_sh"), std::string::npos);

    fixture.toolkit.sandbox().restart();
    LocaleManager::destroyInstance();
    EXPECT_EQ(LocaleManager::getInstance().getLanguage(), CHINESE_SIMPLIFIED) << "the saved key wins over the device";
}

// A player who tried Japanese on an English device comes back to English, and it stays after a restart.
TEST_F(LangSelectPageTest, TheEnglishButtonLeadsBackToEnglishForGood) {
    // The hub of texts settled on English in SetUp, so the tap on Japanese below still counts as a
    // change. The device setting matters at the restart: if English had not been stored, the
    // language would fall back to the device's Japanese.
    fixture.deviceLanguage = JAPANESE;
    fixture.tapOn("japanese", page);
    fixture.tapOn("english", page);
    EXPECT_THAT(changes, ElementsAre("changed", "changed"));
    EXPECT_EQ(LocaleManager::getInstance().getLanguage(), ENGLISH);
    EXPECT_NE(sheetOfWordedFrame().find("lang_ja"), std::string::npos) << "English keeps the Japanese sheet";
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("btn_en_off.png"), nullptr);
    const engine::Rect frame = fixture.find("frame", page)->getBoundingBox();
    const engine::Rect english = fixture.find("english", page)->getBoundingBox();
    const engine::Rect close = fixture.find("close", page)->getBoundingBox();
    // y grows upward, so the frame's lower edge has to lie at least 20 under the button's lower
    // edge.
    EXPECT_LE(frame.getMinY(), english.getMinY() - 20) << "the frame holds the fourth button";
    EXPECT_GT(frame.getMaxY(), close.getMinY()) << "and still reaches the close button";
    EXPECT_NO_MISSING_ASSETS(fixture.rig());

    fixture.toolkit.sandbox().restart();
    LocaleManager::destroyInstance();
    EXPECT_EQ(LocaleManager::getInstance().getLanguage(), ENGLISH) << "the saved English wins over the device";
}

// Real art without the English frame: the page draws a button of its own, and asks for no missing picture.
TEST_F(LangSelectPageTest, WithoutTheEnglishFrameThePageDrawsItsOwnEnglishButton) {
    // The loaded sheet has to go first. It holds btn_en_off.png, and the page would find that
    // frame and not draw a button. The plain frames added next cover the other pictures the page
    // asks for.
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(
        UIPopupLangSelectPage::languageSheet(LocaleManager::getInstance().getLanguage()));
    for (const char* frame : {"popup_base_s.png", "ttl_language.png", "txt_language.png", "btn_jp_off.png",
                              "btn_simple.png", "btn_original.png"}) {
        ToolkitFixture::addFrame(frame, 300, 65);
    }
    // Neither English nor Japanese, so the tap on English at the end is a real change.
    LocaleManager::getInstance().setLanguage(CHINESE_TRADITIONAL);
    auto* drawn =
        fixture.present(UIPopupLangSelectPage::create(
                            nullptr, [this](bool changed) { changes.push_back(changed ? "changed" : "same"); }),
                        3020);
    engine::Node* english = fixture.find("english", drawn);
    ASSERT_NE(english, nullptr);
    EXPECT_THAT(fixture.texts(english), ElementsAre("English"));
    const engine::Vec2 traditional = fixture.find("traditional", drawn)->getPosition();
    EXPECT_EQ(english->getPosition(), traditional - engine::Vec2(0, 75)) << "75 below the last language";
    EXPECT_GE(english->getContentSize().width, 300);
    EXPECT_TRUE(fixture.rig().missingAssets().empty());

    fixture.tapOn("english", drawn);
    EXPECT_THAT(changes, ElementsAre("changed"));
    EXPECT_EQ(LocaleManager::getInstance().getLanguage(), ENGLISH);
}

TEST_F(LangSelectPageTest, FromEnglishJapaneseUnloadsAndReloadsTheJapaneseSheet) {
    // The old and the new sheet are the same file here. It has to be loaded after the unloading;
    // the other way round the frames would be gone.
    fixture.tapOn("japanese", page);
    EXPECT_THAT(changes, ElementsAre("changed"));
    EXPECT_NE(sheetOfWordedFrame().find("lang_ja"), std::string::npos);
    LocalizedTexts japanese;
    // The expected text is read straight from the Japanese file and not through LocaleManager. The
    // texture key cannot prove the switch, being the same for English.
    japanese.parse(engine::FileUtils::getInstance().getStringFromFile("localized_ja.json"));
    EXPECT_EQ(LocaleManager::getInstance().getString("TEXT_NOTICE"), japanese.getString("TEXT_NOTICE", ""));
}

TEST_F(LangSelectPageTest, ASwitchInPlayRedrawsEveryTextOfTheRebuiltScreenInTheNewLanguage) {
    // What a screen with text shows: the continue question and the achievements' captions and descriptions.
    auto build = [this] {
        fixture.present(UIPopupAchievementPage::create(nullptr, nullptr));
        fixture.present(UIPopupGameOverContinuePage::create(nullptr, nullptr));
        std::set<std::string> words;
        for (const std::string& text : fixture.texts()) {
            // Texts made only of digits, slashes, spaces and the letters p and t, such as "0/10
            // pt", are left out: they read the same in both languages and would be reported as
            // untranslated.
            if (text.find_first_not_of("0123456789/pt ") != std::string::npos) {
                words.insert(text);
            }
        }
        return words;
    };
    const std::set<std::string> english = build();
    // With an empty set the comparison below would pass without having checked a single text.
    ASSERT_GT(english.size(), 5u);

    // The owner's change handler: catalogue texts again, then a new screen.
    fixture.tapOn("japanese", page);
    ASSERT_THAT(changes, ElementsAre("changed"));
    fixture.gameManager().reloadData();
    // The old pages have to go with their scene, since build() collects texts without naming a
    // page and would count leftover English labels as part of the new screen.
    fixture.rig().director().replaceScene(engine::Scene::create());
    fixture.rig().step(2);
    const std::set<std::string> japanese = build();
    for (const std::string& text : japanese) {
        EXPECT_EQ(english.count(text), 0u) << "still in English: " << text;
    }
    // Equal counts catch a text that is missing, or two that became the same, after the switch.
    EXPECT_EQ(japanese.size(), english.size());
}
