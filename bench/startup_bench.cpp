// The splash's start-up work on this machine: the hub's init (catalogues, saves, texts) with the
// registration of every sheet and sound it loads, without PNG decoding (the headless texture loader
// reads only the PNG header), and the decoding of the fifteen sheet pictures on its own.
#include "app/Game.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/UserDefault.h"
#include "scenes/SplashScene.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/SoundList.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

void useThePack() {
    engine::ProcessState::reset();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoots({KOBARU_ART_PACK_DIR, KOBARU_SOURCE_DIR "/assets"});
    const std::string scratch = (std::filesystem::temp_directory_path() / "kobaru-startup-bench").string();
    std::filesystem::create_directories(scratch);
    files.setWritablePath(scratch + "/");
    engine::UserDefault::getInstance().setFilePath(scratch + "/settings.txt");
    engine::AudioEngine::install(std::make_unique<engine::HeadlessAudioEngine>());
}

void BM_HubInitAndSheetRegistration(benchmark::State& state) {
    useThePack();
    for (auto _ : state) {
        state.PauseTiming();
        Game::destroyInstance();
        LocaleManager::destroyInstance();
        AudioManager::destroyInstance();
        engine::SpriteFrameCache::getInstance().reset();
        engine::TextureCache::getInstance().removeAllTextures();
        state.ResumeTiming();

        benchmark::DoNotOptimize(Game::getInstance());
        for (const std::string& sheet : SplashScene::sheetFiles(JAPANESE)) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        for (const char* file : SOUND_BGM_LIST) {
            AudioManager::getInstance().preloadFile(file);
        }
        for (const char* file : SOUND_SFX_LIST) {
            AudioManager::getInstance().preloadFile(file);
        }
        for (const char* file : SOUND_SFX_PIECE_LIST) {
            AudioManager::getInstance().preloadFile(file);
        }
    }
    Game::destroyInstance();
    engine::ProcessState::reset();
}
BENCHMARK(BM_HubInitAndSheetRegistration)->Unit(benchmark::kMillisecond);

void BM_SheetPngDecoding(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& sheet : SplashScene::sheetFiles(JAPANESE)) {
            const std::string png = std::string(KOBARU_ART_PACK_DIR "/") + sheet.substr(0, sheet.size() - 6) + ".png";
            SDL_Surface* surface = IMG_Load(png.c_str());
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
}
BENCHMARK(BM_SheetPngDecoding)->Unit(benchmark::kMillisecond);

} // namespace
