/*
 * Checks the start of the app, from the splash's work to the title. The first test needs no
 * running app: it compares the sheet list and banner address for each language. The others launch
 * the whole app in a sandbox and move its clock by hand, around a splash of three seconds and a
 * fade that is over by 3.4 s. They look at what the launch loaded, saved and requested, at a trip
 * to the background in either phase, and at a start without art.
 */
#include "scenes/SplashScene.h"

#include "scenes/GameFlowSandbox.h"
#include "scenes/TitleScene.h"

#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "platform/AdsManager.h"
#include "services/LanguageCode.h"
#include "services/ServiceAddresses.h"
#include "services/SoundList.h"
#include "storage/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kSheets = "artworks/Game/plist/";

TEST(SplashSheets, FifteenSheetsInOrderWithTheLanguageSheetLastAndTheBannerLanguage) {
    const std::vector<std::string> fixed = {"food-1",      "lunch_box-1", "food-2",      "lunch_box-2", "lunch_mat-1",
                                            "lunch_mat-2", "lunch_mat-3", "lunch_mat-4", "topping",     "ui_game_bg",
                                            "ui_game",     "ui_loading",  "ui_main",     "ui_top"};
    // Sheet and banner are separate columns because they do not map alike: the two Chinese
    // languages load different sheets but share the banner code "cn".
    struct Case {
        int language;
        const char* sheet;
        const char* banner;
    };
    // There is no English sheet: English takes the Japanese one.
    const Case cases[] = {{ENGLISH, "lang_ja", "en"},
                          {JAPANESE, "lang_ja", "ja"},
                          {CHINESE_TRADITIONAL, "lang_zh", "cn"},
                          {CHINESE_SIMPLIFIED, "lang_sh", "cn"}};
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& name : fixed) {
            expected.push_back(kSheets + name + ".plist");
        }
        expected.push_back(kSheets + c.sheet + ".plist");
        // Compares whole lists, so order and number count as well as names: 14 fixed sheets, then
        // the language sheet as the 15th.
        EXPECT_EQ(SplashScene::sheetFiles(c.language), expected) << c.language;
        EXPECT_EQ(SplashScene::crossPromotionUrl(c.language),
                  ServiceAddresses::get().houseAdBase +
                      "ad/top/banner.php?os=android&pn=com.velmora.kobaru&cat=3&l=" + c.banner)
            << c.language;
    }
}

TEST(SplashScene, LaunchDoesTheStartUpWorkShowsThreeSecondsAndFadesToTheTitle) {
    GameFlowSandbox flow;
    // Set before launch(), which reads the device language and saves it.
    flow.hub().deviceLanguage = CHINESE_SIMPLIFIED;
    // A second launch, with the device report's leave to show dialog ads: the app list is asked for.
    DataManager::getInstance().saveData(AdsManager::LAUNCH_COUNT_KEY, 0, false);
    flow.launch();
    // Has to be in place before the splash ends, since that is when the app list is requested.
    AdsManager::getInstance().setHasDialogAds(true);

    ASSERT_NE(flow.running<SplashScene>(), nullptr);
    EXPECT_EQ(flow.logged("bridge.grantNotificationsPermission").size(), 1u);
    EXPECT_EQ(flow.logged("gameServices.signIn").size(), 1u);
    // The default of -1 would come back if no language had been saved, so the launch must really
    // have written one.
    EXPECT_EQ(DataManager::getInstance().loadData("KEY_LANGUAGE", -1, true), CHINESE_SIMPLIFIED)
        << "the device's language is saved as the game's";
    for (const std::string& sheet : SplashScene::sheetFiles(CHINESE_SIMPLIFIED)) {
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSheetLoaded(sheet)) << sheet;
    }
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSheetLoaded(kSheets + "lang_ja.plist"));
    // A sheet in parts stays whole: every texture of the kept sheets is kept, the language sheet's go.
    const auto keptTextures = [](const std::string& name) {
        std::vector<bool> kept;
        for (const std::string& texture : engine::SpriteFrameCache::getInstance().getSheetTextures(kSheets + name)) {
            kept.push_back(engine::TextureCache::getInstance().isKeptResident(texture));
        }
        return kept;
    };
    for (const char* name : {"ui_top.plist", "food-1.plist", "food-2.plist", "ui_main.plist"}) {
        const std::vector<bool> kept = keptTextures(name);
        // Needed beside the next check: an empty list also holds no false flag and would pass it.
        EXPECT_FALSE(kept.empty()) << name;
        EXPECT_EQ(std::count(kept.begin(), kept.end(), false), 0) << name;
    }
    const std::vector<bool> language = keptTextures("lang_sh.plist");
    EXPECT_EQ(std::count(language.begin(), language.end(), true), 0);
    // Adds up the listed sound files found preloaded, over the three lists. A listed file that
    // stops being preloaded pulls the total below 14.
    size_t sounds = 0;
    for (const char* file : SOUND_BGM_LIST) {
        sounds += flow.sounds().preloadedFiles().count(file);
    }
    for (const char* file : SOUND_SFX_LIST) {
        sounds += flow.sounds().preloadedFiles().count(file);
    }
    for (const char* file : SOUND_SFX_PIECE_LIST) {
        sounds += flow.sounds().preloadedFiles().count(file);
    }
    EXPECT_EQ(sounds, 14u);
    EXPECT_TRUE(flow.rig().isDrawn(flow.rig().findByName("picture")));

    // Nothing on the splash reacts to a touch, and it stays its three seconds.
    flow.rig().tap(Game::SCREEN_CENTER);
    // Just short of three seconds: still the splash, and no app list requested yet. The next 0.5 s
    // brings the clock to 3.4, past the fade.
    flow.rig().advance(2.9);
    EXPECT_NE(flow.running<SplashScene>(), nullptr);
    EXPECT_TRUE(flow.requested(AdsManager::APP_LIST_TAG).empty());
    flow.rig().advance(0.5);
    EXPECT_NE(flow.running<TitleScene>(), nullptr);
    EXPECT_FALSE(flow.rig().director().isInTransition());
    // Exactly one request, to the address for the device's language.
    EXPECT_EQ(flow.requested(AdsManager::APP_LIST_TAG),
              std::vector<std::string>{SplashScene::crossPromotionUrl(CHINESE_SIMPLIFIED)});
    EXPECT_NO_MISSING_ASSETS(flow.rig());
}

// The app leaving the screen stops the clock: coming back, the splash and its fade carry on from
// where they were and land on the title as they would have.
TEST(SplashScene, GoingToTheBackgroundDuringTheSplashOrTheFadeLandsOnTheTitle) {
    // One moment inside the splash and one inside the fade that begins at three seconds.
    for (const double leaveAt : {1.0, 3.1}) {
        GameFlowSandbox flow;
        flow.launch();
        AppDelegate* app = AppStartup::getDelegate();
        flow.rig().advance(leaveAt);
        app->applicationDidEnterBackground();
        // Ten seconds that must not count. If the clock ran on, the pass that left at 1.0 would
        // already be on the title at the check below.
        flow.rig().advance(10);
        app->applicationWillEnterForeground();
        // At 3.1 the title already counts as the running scene, although its fade is not over.
        EXPECT_EQ(flow.running<TitleScene>() != nullptr, leaveAt > 3.0) << leaveAt;
        // Tops the time in the foreground up to 3.4 s: 2.4 more after leaving at 1.0, 0.3 more
        // after 3.1.
        flow.rig().advance(3.4 - leaveAt);
        EXPECT_NE(flow.running<TitleScene>(), nullptr) << leaveAt;
        EXPECT_FALSE(flow.rig().director().isInTransition()) << leaveAt;
    }
}

TEST(SplashScene, MissingArtNeverStopsTheStart) {
    GameFlowSandbox flow(GameFlowSandbox::Options{{640, 1024}, false});
    flow.launchToTitle();
    EXPECT_NE(flow.running<TitleScene>(), nullptr);
    // Shows that art really was missing in this run; without it the test could pass on a complete
    // set and prove nothing.
    const auto missing = flow.rig().missingAssets();
    EXPECT_FALSE(missing.empty());
}

} // namespace
