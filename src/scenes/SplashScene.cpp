#include "scenes/SplashScene.h"

#include "scenes/TitleScene.h"

#include "app/Game.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "platform/AdsManager.h"
#include "platform/CommonFunction.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/ServiceAddresses.h"
#include "services/SoundList.h"

namespace {

constexpr const char* kTag = "SplashScene";
constexpr const char* kSheetFolder = "artworks/Game/plist/";

std::string sheet(const std::string& name) {
    return kSheetFolder + name + ".plist";
}

} // namespace

SplashScene* SplashScene::create() {
    return engine::createAutoreleased<SplashScene>();
}

std::string SplashScene::languageSheet(int language) {
    switch (language) {
    case CHINESE_SIMPLIFIED:
        return sheet("lang_sh");
    case CHINESE_TRADITIONAL:
        return sheet("lang_zh");
    default:
        return sheet("lang_ja");
    }
}

std::vector<std::string> SplashScene::sheetFiles(int language) {
    std::vector<std::string> files;
    // The pairs interleave: food-1, lunch_box-1, food-2, lunch_box-2. With four mats, six named
    // sheets and one language sheet that makes 4 + 4 + 6 + 1 = 15.
    for (int number = 1; number <= 2; ++number) {
        files.push_back(sheet("food-" + std::to_string(number)));
        files.push_back(sheet("lunch_box-" + std::to_string(number)));
    }
    for (int number = 1; number <= 4; ++number) {
        files.push_back(sheet("lunch_mat-" + std::to_string(number)));
    }
    for (const char* name : {"topping", "ui_game_bg", "ui_game", "ui_loading", "ui_main", "ui_top"}) {
        files.push_back(sheet(name));
    }
    files.push_back(languageSheet(language));
    return files;
}

std::string SplashScene::crossPromotionUrl(int language) {
    // The suffix is the value of the query's last parameter, so it has to stay at the end of the
    // address. A language outside the three tested keeps "en" here, although languageSheet() gives
    // it the Japanese sheet.
    const char* suffix = "en";
    if (language == JAPANESE) {
        suffix = "ja";
    } else if (language == CHINESE_TRADITIONAL || language == CHINESE_SIMPLIFIED) {
        suffix = "cn";
    }
    return ServiceAddresses::get().houseAdBase + CROSS_PROMOTION_PATH + suffix;
}

bool SplashScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    CommonFunction::getInstance().grantNotificationsPermission();
    LocaleManager& locale = LocaleManager::getInstance();
    // Saves a language that came from the device as the game's own.
    locale.setLanguage(locale.getLanguage());
    loadSheets(locale.getLanguage());
    preloadSounds();

    engine::Sprite* picture = engine::Sprite::create(PICTURE);
    picture->setPosition(Game::SCREEN_CENTER);
    picture->setName("picture");
    addChild(picture);

    // A missing Game only skips the sign-in here, whereas the title scene's init() fails without
    // one.
    if (Game* game = Game::getInstance()) {
        game->signInGameCenter();
    }
    return true;
}

void SplashScene::loadSheets(int language) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& file : sheetFiles(language)) {
        if (!frames.addSpriteFramesWithFile(file)) {
            engine::Log::warn(kTag, "sheet %s is missing or unreadable; its pictures show empty", file.c_str());
        }
    }
    // A sheet gives its pixels up once no scene shows it (the language sheet, the boxes,
    // mats and backgrounds) and comes back from its file, decoded ahead while a fade runs. These stay:
    // the header's sheet is on nearly every screen and small; the pieces' sheets and the pages' sheet
    // are first drawn well after a scene's first frame (a piece arrives, a page opens), where decoding
    // 6 to 12 MB would stall a frame in play, every game.
    for (const char* name : {"ui_top", "food-1", "food-2", "ui_main"}) {
        for (const std::string& texture : frames.getSheetTextures(sheet(name))) {
            engine::TextureCache::getInstance().keepResident(texture);
        }
    }
}

void SplashScene::preloadSounds() {
    AudioManager& audio = AudioManager::getInstance();
    for (const char* file : SOUND_BGM_LIST) {
        audio.preloadFile(file);
    }
    for (const char* file : SOUND_SFX_LIST) {
        audio.preloadFile(file);
    }
    for (const char* file : SOUND_SFX_PIECE_LIST) {
        audio.preloadFile(file);
    }
}

void SplashScene::onEnter() {
    engine::Scene::onEnter();
    // Queued on entering, after init() has done its loading, so the wait follows that work instead
    // of running alongside it.
    runAction(engine::sequence({engine::delay(SHOW_SECONDS), engine::call([this] { gotoTitle(); })}));
}

void SplashScene::gotoTitle() {
    // Without a title scene nothing is replaced and the splash stays up, since the timer runs once
    // per entry.
    if (TitleScene* title = TitleScene::create()) {
        engine::Director::getInstance().replaceScene(title, FADE_SECONDS);
    }
}

void SplashScene::onExit() {
    AdsManager::getInstance().createCrossPromotionAd(crossPromotionUrl(LocaleManager::getInstance().getLanguage()));
    engine::Scene::onExit();
}
