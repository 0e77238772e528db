/*
 * Turns the audio engine's calls into calls on the page's Web Audio script, which names sounds by
 * id and files by path. Reports come back through two exported functions, which look up the active
 * engine and pass it the finished sound or the result of a preload; with no active engine they do
 * nothing. create has to come first, since it opens the page's audio and sets the active engine.
 */
#include "engine/web/WebAudioEngine.h"

#include "engine/core/Log.h"

#include <emscripten.h>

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

// Not owned: the pointer that create returns owns the engine, and the destructor clears this one.
WebAudioEngine* gActive = nullptr;

} // namespace

std::unique_ptr<WebAudioEngine> WebAudioEngine::create() {
    if (kobaru_audio_open() == 0) {
        Log::warn(kTag, "this browser has no Web Audio: sound stays silent");
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<WebAudioEngine> engine(new WebAudioEngine());
    gActive = engine.get();
    return engine;
}

WebAudioEngine::WebAudioEngine() : RemoteAudioEngine(kTag, "could not be decoded") {}

WebAudioEngine::~WebAudioEngine() {
    // Called here, while virtual calls still reach this class's overrides; from the base
    // destructor they no longer would.
    end();
    // A newer engine may have taken the place already, and it must stay active.
    if (gActive == this) {
        gActive = nullptr;
    }
}

WebAudioEngine* WebAudioEngine::active() {
    return gActive;
}

void WebAudioEngine::stopAll() {
    forgetSounds();
    kobaru_audio_stop_all();
}

void WebAudioEngine::uncacheAll() {
    forgetPreloaded();
    forgetSounds();
    kobaru_audio_uncache_all();
}

bool WebAudioEngine::startSound(int id, const std::string&, const std::string& path, bool loop, float volume) {
    return kobaru_audio_play(id, path.c_str(), loop ? 1 : 0, volume) != 0;
}

void WebAudioEngine::stopSound(int id) {
    kobaru_audio_stop(id);
}

void WebAudioEngine::pauseSound(int id) {
    kobaru_audio_pause(id);
}

void WebAudioEngine::resumeSound(int id) {
    kobaru_audio_resume(id);
}

bool WebAudioEngine::seekSound(int id, float seconds) {
    return kobaru_audio_seek(id, seconds) != 0;
}

void WebAudioEngine::setSoundLoop(int id, bool loop) {
    kobaru_audio_set_loop(id, loop ? 1 : 0);
}

void WebAudioEngine::setSoundVolume(int id, float volume) {
    kobaru_audio_set_volume(id, volume);
}

void WebAudioEngine::startPreload(const std::string& path) {
    kobaru_audio_preload(path.c_str());
}

void WebAudioEngine::dropPath(const std::string& path) {
    kobaru_audio_uncache(path.c_str());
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
        // A null path is passed on as an empty one, since a std::string cannot be built from null.
        audio->preloaded(path != nullptr ? path : "", ok != 0);
    }
}

} // extern "C"
