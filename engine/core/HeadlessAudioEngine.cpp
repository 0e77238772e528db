/*
 * Keeps the books of an audio engine without making a sound, and holds the process-wide engine
 * slot. play2d adds an entry to the sound map under a fresh id, the per-sound calls look that id
 * up and change the entry, and the entry leaves the map through stop, stopAll, end or endPass. A
 * call with an id that is not in the map does nothing, or reports it through the return value.
 */
#include "engine/core/HeadlessAudioEngine.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"

#include <algorithm>

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& installed() {
    // Built on first use. The registered reset puts a fresh headless engine here, dropping
    // whatever was installed.
    static std::unique_ptr<AudioEngine> engine = std::make_unique<HeadlessAudioEngine>();
    static const ProcessState::Registration registration("AudioEngine", ResetRegistry::Level::Engine,
                                                         [] { engine = std::make_unique<HeadlessAudioEngine>(); });
    return engine;
}

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

AudioEngine& AudioEngine::current() {
    return *installed();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    // Null falls back to a headless engine, so current() has something to dereference.
    installed() = engine ? std::move(engine) : std::make_unique<HeadlessAudioEngine>();
}

int HeadlessAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (file.empty()) {
        return INVALID_ID;
    }
    // The history outlives the sound: stop, stopAll and end leave it alone.
    played_.push_back(file);
    const int id = nextId_++;
    Sound sound;
    sound.file = file;
    sound.loop = loop;
    sound.volume = clampVolume(volume);
    sounds_.emplace(id, std::move(sound));
    return id;
}

void HeadlessAudioEngine::stop(int id) {
    // Erasing the entry destroys its finish callback without calling it, unlike endPass.
    sounds_.erase(id);
}

void HeadlessAudioEngine::stopAll() {
    sounds_.clear();
}

void HeadlessAudioEngine::pause(int id) {
    if (auto it = sounds_.find(id); it != sounds_.end()) {
        it->second.paused = true;
    }
}

void HeadlessAudioEngine::resume(int id) {
    if (auto it = sounds_.find(id); it != sounds_.end()) {
        it->second.paused = false;
    }
}

void HeadlessAudioEngine::pauseAll() {
    for (auto& entry : sounds_) {
        entry.second.paused = true;
    }
}

void HeadlessAudioEngine::resumeAll() {
    for (auto& entry : sounds_) {
        entry.second.paused = false;
    }
}

bool HeadlessAudioEngine::setCurrentTime(int id, float seconds) {
    auto it = sounds_.find(id);
    // No duration is known here, so a time past the end of the file is accepted.
    if (it == sounds_.end() || seconds < 0) {
        return false;
    }
    it->second.position = seconds;
    return true;
}

AudioEngine::State HeadlessAudioEngine::getState(int id) const {
    const Sound* sound = find(id);
    if (sound == nullptr) {
        return State::Error;
    }
    return sound->paused ? State::Paused : State::Playing;
}

void HeadlessAudioEngine::setLoop(int id, bool loop) {
    if (auto it = sounds_.find(id); it != sounds_.end()) {
        it->second.loop = loop;
    }
}

void HeadlessAudioEngine::setVolume(int id, float volume) {
    if (auto it = sounds_.find(id); it != sounds_.end()) {
        it->second.volume = clampVolume(volume);
    }
}

void HeadlessAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (auto it = sounds_.find(id); it != sounds_.end()) {
        it->second.onFinish = std::move(callback);
    }
}

void HeadlessAudioEngine::preload(const std::string& file, PreloadCallback callback) {
    preloaded_.insert(file);
    if (callback) {
        // Reports success for any name, since no file is opened, and goes through the queue
        // instead of calling back inside preload.
        MainThreadQueue::getInstance().post([callback = std::move(callback)] { callback(true); });
    }
}

void HeadlessAudioEngine::uncache(const std::string& file) {
    preloaded_.erase(file);
}

void HeadlessAudioEngine::uncacheAll() {
    preloaded_.clear();
}

void HeadlessAudioEngine::end() {
    sounds_.clear();
    preloaded_.clear();
}

void HeadlessAudioEngine::endPass(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) {
        return;
    }
    if (it->second.loop) {
        it->second.position = 0;
        return;
    }
    // Moved out and erased before the callback runs, so the callback may play or stop sounds
    // without disturbing this one, and getState already answers Error for the id.
    const Sound finished = std::move(it->second);
    sounds_.erase(it);
    if (finished.onFinish) {
        finished.onFinish(id, finished.file);
    }
}

const HeadlessAudioEngine::Sound* HeadlessAudioEngine::find(int id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

} // namespace engine
