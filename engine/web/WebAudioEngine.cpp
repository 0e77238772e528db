#include "engine/web/WebAudioEngine.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// engine/web/WebAudio.js
extern "C" {
int kobaru_audio_open();
int kobaru_audio_play(int id, const char* path, int loop, float volume);
void kobaru_audio_stop(int id);
void kobaru_audio_stop_all();
void kobaru_audio_pause(int id);
void kobaru_audio_resume(int id);
int kobaru_audio_seek(int id, float seconds);
void kobaru_audio_set_loop(int id, int loop);
void kobaru_audio_set_volume(int id, float volume);
void kobaru_audio_preload(const char* path);
void kobaru_audio_uncache(const char* path);
void kobaru_audio_uncache_all();
}

namespace engine {
namespace {

constexpr const char* kTag = "WebAudio";

WebAudioEngine* gActive = nullptr;
// Unique for the page's life, so a late report about a sound of an engine that has gone can never
// end a sound of the next one.
int gNextId = 0;

float clampVolume(float volume) {
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

std::unique_ptr<WebAudioEngine> WebAudioEngine::create() {
    if (kobaru_audio_open() == 0) {
        Log::warn(kTag, "this browser has no Web Audio: sound stays silent");
        return nullptr;
    }
    std::unique_ptr<WebAudioEngine> engine(new WebAudioEngine());
    gActive = engine.get();
    return engine;
}

WebAudioEngine::~WebAudioEngine() {
    end();
    if (gActive == this) {
        gActive = nullptr;
    }
}

WebAudioEngine* WebAudioEngine::active() {
    return gActive;
}

std::string WebAudioEngine::pathFor(const std::string& file) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warn(kTag, "no sound file %s", file.c_str());
    }
    return path;
}

int WebAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    const std::string path = pathFor(file);
    if (path.empty()) {
        return INVALID_ID;
    }
    const int id = gNextId++;
    if (kobaru_audio_play(id, path.c_str(), loop ? 1 : 0, clampVolume(volume)) == 0) {
        return INVALID_ID;
    }
    sounds_[id] = Sound{file, path, false, {}};
    return id;
}

void WebAudioEngine::stop(int id) {
    if (sounds_.erase(id) != 0) {
        kobaru_audio_stop(id);
    }
}

void WebAudioEngine::stopAll() {
    sounds_.clear();
    kobaru_audio_stop_all();
}

void WebAudioEngine::pause(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || found->second.paused) {
        return;
    }
    found->second.paused = true;
    kobaru_audio_pause(id);
}

void WebAudioEngine::resume(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || !found->second.paused) {
        return;
    }
    found->second.paused = false;
    kobaru_audio_resume(id);
}

void WebAudioEngine::pauseAll() {
    for (auto& entry : sounds_) {
        pause(entry.first);
    }
}

void WebAudioEngine::resumeAll() {
    for (auto& entry : sounds_) {
        resume(entry.first);
    }
}

bool WebAudioEngine::setCurrentTime(int id, float seconds) {
    if (sounds_.count(id) == 0 || !(seconds >= 0)) {
        return false;
    }
    return kobaru_audio_seek(id, seconds) != 0;
}

AudioEngine::State WebAudioEngine::getState(int id) const {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        return State::Error;
    }
    return found->second.paused ? State::Paused : State::Playing;
}

void WebAudioEngine::setLoop(int id, bool loop) {
    if (sounds_.count(id) != 0) {
        kobaru_audio_set_loop(id, loop ? 1 : 0);
    }
}

void WebAudioEngine::setVolume(int id, float volume) {
    if (sounds_.count(id) != 0) {
        kobaru_audio_set_volume(id, clampVolume(volume));
    }
}

void WebAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (const auto found = sounds_.find(id); found != sounds_.end()) {
        found->second.onFinish = std::move(callback);
    }
}

void WebAudioEngine::finished(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        // Stopped before the page's report: stopping never finishes.
        return;
    }
    Sound sound = std::move(found->second);
    sounds_.erase(found);
    if (sound.onFinish) {
        sound.onFinish(id, sound.file);
    }
}

void WebAudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const auto answerLater = [&callback](bool ok) {
        if (callback) {
            MainThreadQueue::getInstance().post([callback = std::move(callback), ok] { callback(ok); });
        }
    };
    const std::string path = pathFor(file);
    if (path.empty()) {
        answerLater(false);
        return;
    }
    if (preloaded_.count(path) != 0) {
        answerLater(true);
        return;
    }
    auto& waiting = preloading_[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() == 1) {
        // One decoding answers every caller.
        kobaru_audio_preload(path.c_str());
    }
}

void WebAudioEngine::preloaded(const std::string& path, bool ok) {
    const auto found = preloading_.find(path);
    if (found == preloading_.end()) {
        return;
    }
    std::vector<PreloadCallback> callbacks = std::move(found->second);
    preloading_.erase(found);
    if (ok) {
        preloaded_.insert(path);
    } else {
        Log::warn(kTag, "%s could not be decoded", path.c_str());
    }
    for (PreloadCallback& callback : callbacks) {
        if (callback) {
            callback(ok);
        }
    }
}

void WebAudioEngine::uncache(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        uncachePath(path);
    }
}

void WebAudioEngine::uncachePath(const std::string& path) {
    preloaded_.erase(path);
    // The page stops the sounds that play it.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        it = it->second.path == path ? sounds_.erase(it) : std::next(it);
    }
    kobaru_audio_uncache(path.c_str());
}

void WebAudioEngine::uncacheAll() {
    // Every decoded file goes, so every sound stops.
    preloaded_.clear();
    sounds_.clear();
    kobaru_audio_uncache_all();
}

void WebAudioEngine::end() {
    stopAll();
    uncacheAll();
    preloading_.clear();
}

} // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void kobaruWebAudioFinished(int id) {
    if (engine::WebAudioEngine* audio = engine::WebAudioEngine::active()) {
        audio->finished(id);
    }
}

EMSCRIPTEN_KEEPALIVE void kobaruWebAudioPreloaded(const char* path, int ok) {
    if (engine::WebAudioEngine* audio = engine::WebAudioEngine::active()) {
        audio->preloaded(path != nullptr ? path : "", ok != 0);
    }
}

} // extern "C"
