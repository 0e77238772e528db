// The splash's start-up work on this machine: the hub's init (catalogues, saves, texts) with the
// registration of every sheet and sound it loads, without PNG decoding (the headless texture loader
// reads only the PNG header); the same registration through the desktop's loader, which also reads
// only headers and leaves the pixels to the first draw; and the decoding of the fifteen sheet
// pictures on its own, one after the other and all at once on worker threads, as a fade decodes the
// incoming scene's pictures.
#include "app/Game.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TextureLoader.h"
#include "engine/core/UserDefault.h"
#include "engine/desktop/SdlTextureLoader.h"
#include "engine/gles/PngCodec.h"
#include "scenes/SplashScene.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "services/SoundList.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared setup of the two registration benchmarks. The reset comes first, so that the roots, paths
// and audio engine set below apply to a fresh state. The scratch directory has a fixed name, and
// create_directories() accepts one that already exists, so a second call works as well.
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
        // Each iteration has to start cold: with the singletons and caches of the previous pass
        // still in place, later iterations would time lookups instead of loading. The teardown
        // runs with the clock paused, so it does not count.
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
    // The hub is destroyed before the engine state is reset, as in the loop, where it also goes
    // ahead of the caches.
    Game::destroyInstance();
    engine::ProcessState::reset();
}
BENCHMARK(BM_HubInitAndSheetRegistration)->Unit(benchmark::kMillisecond);

void BM_SheetRegistrationWithTheDesktopLoader(benchmark::State& state) {
    useThePack();
    // A software renderer drawing into a small surface gives the loader the renderer it needs
    // without a window or a graphics device. The size does not matter, since nothing is drawn.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    engine::TextureLoader::install(std::make_unique<engine::SdlTextureLoader>(renderer));
    for (auto _ : state) {
        state.PauseTiming();
        // Both caches are emptied, so that every pass goes through the loader again.
        engine::SpriteFrameCache::getInstance().reset();
        engine::TextureCache::getInstance().removeAllTextures();
        state.ResumeTiming();
        for (const std::string& sheet : SplashScene::sheetFiles(JAPANESE)) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
    }
    // Teardown runs in the reverse order of creation: the engine state is reset while the renderer
    // still exists, then the renderer goes, and last the surface it draws into.
    engine::ProcessState::reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SheetRegistrationWithTheDesktopLoader)->Unit(benchmark::kMillisecond);

std::vector<std::string> sheetPictures() {
    std::vector<std::string> pictures;
    for (const std::string& sheet : SplashScene::sheetFiles(JAPANESE)) {
        // The last six characters, the length of ".plist", are replaced by ".png": "ui_main.plist"
        // becomes "ui_main.png". This relies on each sheet path ending in that extension and on
        // the picture lying beside it under the same name.
        pictures.push_back(std::string(KOBARU_ART_PACK_DIR "/") + sheet.substr(0, sheet.size() - 6) + ".png");
    }
    return pictures;
}

// As the player's loader decodes a sheet: the file's bytes, then libpng.
void decodeOne(const std::string& png) {
    engine::Image image;
    engine::PngCodec::decode(engine::FileUtils::getInstance().getDataFromFullPath(png), image);
    benchmark::DoNotOptimize(image.rgba.data());
}

void BM_SheetPngDecoding(benchmark::State& state) {
    const std::vector<std::string> pictures = sheetPictures();
    for (auto _ : state) {
        for (const std::string& png : pictures) {
            decodeOne(png);
        }
    }
}
BENCHMARK(BM_SheetPngDecoding)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SheetPngDecodingOnWorkers(benchmark::State& state) {
    const std::vector<std::string> pictures = sheetPictures();
    for (auto _ : state) {
        std::vector<std::future<void>> workers;
        for (const std::string& png : pictures) {
            workers.push_back(std::async(std::launch::async, [&png] { decodeOne(png); }));
        }
        for (auto& worker : workers) {
            worker.get();
        }
    }
}
BENCHMARK(BM_SheetPngDecodingOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
