/*
 * Turns the game's audio calls into transport calls while keeping its own record of what plays and
 * what is loaded. A sound enters sounds_ once startSound accepts it, later calls look its id up
 * there before anything is sent, and stop, finished or uncaching takes it out. A preload waits in
 * preloading_ until preloaded() moves its path to preloaded_ and answers the callers. Entries
 * leave these maps before the transport or a callback runs, so code called from there meets a
 * settled state.
 */
#include "engine/core/RemoteAudioEngine.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Unique for the whole process, so a late report about a sound of an engine that has gone can never
// end a sound of the next one.
std::atomic<int> gNextId{0};

// NaN needs its own case because its comparisons are all false and std::clamp would pass it
// through. It becomes full volume, while 1.5 becomes 1 and -2 becomes 0.
float clampVolume(float volume) {
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

std::string RemoteAudioEngine::pathFor(const std::string& file) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warn(tag_, "no sound file %s", file.c_str());
    }
    return path;
}

std::vector<int> RemoteAudioEngine::soundIds() const {
    std::vector<int> ids;
    ids.reserve(sounds_.size());
    for (const auto& entry : sounds_) {
        ids.push_back(entry.first);
    }
    return ids;
}

int RemoteAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    const std::string path = pathFor(file);
    if (path.empty() || !reachable()) {
        return INVALID_ID;
    }
    // A refused sound still uses up its number, so ids may have gaps.
    const int id = gNextId++;
    if (!startSound(id, file, path, loop, clampVolume(volume))) {
        return INVALID_ID;
    }
    sounds_[id] = Sound{file, path, false, {}};
    return id;
}

void RemoteAudioEngine::stop(int id) {
    if (sounds_.erase(id) != 0) {
        stopSound(id);
    }
}

void RemoteAudioEngine::stopAll() {
    for (int id : soundIds()) {
        stop(id);
    }
}

void RemoteAudioEngine::pause(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || found->second.paused) {
        return;
    }
    found->second.paused = true;
    pauseSound(id);
}

void RemoteAudioEngine::resume(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || !found->second.paused) {
        return;
    }
    found->second.paused = false;
    resumeSound(id);
}

void RemoteAudioEngine::pauseAll() {
    for (int id : soundIds()) {
        pause(id);
    }
}

// Also resumes sounds that were paused one by one, since a single flag records both kinds of
// pause.
void RemoteAudioEngine::resumeAll() {
    for (int id : soundIds()) {
        resume(id);
    }
}

bool RemoteAudioEngine::setCurrentTime(int id, float seconds) {
    // Written as a negation so that NaN is refused along with negative times.
    if (sounds_.count(id) == 0 || !(seconds >= 0)) {
        return false;
    }
    return seekSound(id, seconds);
}

AudioEngine::State RemoteAudioEngine::getState(int id) const {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        return State::Error;
    }
    return found->second.paused ? State::Paused : State::Playing;
}

void RemoteAudioEngine::setLoop(int id, bool loop) {
    if (sounds_.count(id) != 0) {
        setSoundLoop(id, loop);
    }
}

void RemoteAudioEngine::setVolume(int id, float volume) {
    if (sounds_.count(id) != 0) {
        setSoundVolume(id, clampVolume(volume));
    }
}

void RemoteAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (const auto found = sounds_.find(id); found != sounds_.end()) {
        found->second.onFinish = std::move(callback);
    }
}

void RemoteAudioEngine::finished(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        // Stopped before the far side's report arrived: stopping never finishes.
        return;
    }
    // Taken out before the callback runs: the callback may start or stop sounds, getState(id)
    // already gives Error there, and the file name it receives lives in this local.
    Sound sound = std::move(found->second);
    sounds_.erase(found);
    if (sound.onFinish) {
        sound.onFinish(id, sound.file);
    }
}

void RemoteAudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const auto answerLater = [&callback](bool ok) {
        if (callback) {
            MainThreadQueue::getInstance().post([callback = std::move(callback), ok] { callback(ok); });
        }
    };
    const std::string path = pathFor(file);
    if (path.empty() || !reachable()) {
        answerLater(false);
        return;
    }
    if (preloaded_.count(path) != 0) {
        answerLater(true);
        return;
    }
    auto& waiting = preloading_[path];
    // Empty callbacks are queued too, because the queue's length tells whether a load is under
    // way: three requests for one path start one load.
    waiting.push_back(std::move(callback));
    if (waiting.size() == 1) {
        // One load answers every caller.
        startPreload(path);
    }
}

void RemoteAudioEngine::preloaded(const std::string& path, bool ok) {
    const auto found = preloading_.find(path);
    if (found == preloading_.end()) {
        return;
    }
    // Detached first, so a callback that preloads the same path again cannot disturb this loop.
    // After a failure such a request starts a new load.
    std::vector<PreloadCallback> callbacks = std::move(found->second);
    preloading_.erase(found);
    if (ok) {
        preloaded_.insert(path);
    } else {
        Log::warn(tag_, "%s %s", path.c_str(), preloadFailure_);
    }
    for (PreloadCallback& callback : callbacks) {
        if (callback) {
            callback(ok);
        }
    }
}

void RemoteAudioEngine::uncache(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        uncachePath(path);
    }
}

void RemoteAudioEngine::uncachePath(const std::string& path) {
    preloaded_.erase(path);
    // The far side stops the sounds that play it.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        it = it->second.path == path ? sounds_.erase(it) : std::next(it);
    }
    dropPath(path);
}

void RemoteAudioEngine::uncacheAll() {
    // Walks a copy because uncachePath erases from preloaded_, which would destroy the very string
    // that path refers to.
    for (const std::string& path : std::set<std::string>(preloaded_)) {
        uncachePath(path);
    }
}

void RemoteAudioEngine::end() {
    stopAll();
    uncacheAll();
    // Callers still waiting get no answer, and a late report finds no entry and is dropped.
    preloading_.clear();
}

} // namespace engine
