/*
 * Plays sounds on a fixed set of mixer channels and tracks each one under an id until it ends or
 * is stopped. A file becomes a decoded chunk, either on demand or ahead of time on a worker;
 * chunks_ owns the chunks, decoding_ holds the pending ones, and sounds_ points into chunks_. The
 * mixer does not report endings by itself: update() has to be called regularly to notice them,
 * restart loops, free channels and run finish callbacks. Chunks must outlive the sounds that use
 * them, which sets the order of every clean-up here.
 */
#include "engine/desktop/MixerAudioEngine.h"

#include "engine/core/BackgroundTask.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// More than the game ever plays at once: music, a resting piece's loop and a few effects.
constexpr int kChannelCount = 32;
constexpr int kFrequency = 44100;

// ALSA writes its own complaints straight to stderr while SDL tries the sound card; on a machine
// without one that is a screenful before our one line. Stderr goes to a scratch file while the
// device opens; afterwards its lines go back out, ALSA's only when a device did open.
class StderrHold {
public:
    StderrHold() {
        // Flushed first, so text written earlier goes to the real stderr and not into the scratch
        // file.
        std::fflush(stderr);
        held_ = std::tmpfile();
        saved_ = held_ != nullptr ? dup(STDERR_FILENO) : -1;
        // When any step fails, close() leaves saved_ at -1. That value means "nothing held", and
        // release() then does nothing.
        if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
            close();
        }
    }
    ~StderrHold() { release(true); }
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;

    void release(bool keepAlsa) {
        if (saved_ < 0) {
            return;
        }
        // Stderr is restored before the replay; otherwise the lines read from the scratch file
        // would be written back into it. close() resets saved_, so the destructor's call after an
        // explicit release has no effect.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        std::rewind(held_);
        char line[1024];
        bool lineStart = true;
        bool dropping = false;
        while (std::fgets(line, sizeof line, held_) != nullptr) {
            // fgets returns at most 1023 characters, so a line of 2000 comes in two pieces. The
            // decision is made at the start of a line and holds for its remaining pieces.
            if (lineStart) {
                dropping = !keepAlsa && std::strncmp(line, "ALSA lib ", 9) == 0;
            }
            if (!dropping) {
                std::fputs(line, stderr);
            }
            lineStart = std::strchr(line, '\n') != nullptr;
        }
        close();
    }

private:
    void close() {
        if (saved_ >= 0) {
            ::close(saved_);
            saved_ = -1;
        }
        if (held_ != nullptr) {
            std::fclose(held_);
            held_ = nullptr;
        }
    }

    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

std::unique_ptr<SdlMixer> openDevice() {
    StderrHold hold;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        hold.release(false);
        return nullptr;
    }
    // On success hold is not released here; its destructor does that on return and lets ALSA's
    // lines through.
    std::unique_ptr<SdlMixer> mixer = SdlMixer::open(kFrequency, kChannelCount);
    if (mixer == nullptr) {
        // Undoes the SDL_InitSubSystem above, so that a second attempt starts the subsystem afresh
        // and reads the driver hint again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        hold.release(false);
    }
    return mixer;
}

} // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    std::unique_ptr<SdlMixer> mixer = openDevice();
    if (mixer == nullptr) {
        Log::warn("audio", "no audio device (%s); playing silently", SDL_GetError());
        // Over SDL_AUDIODRIVER too: a driver named there that cannot open must not leave us without audio.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        mixer = openDevice();
        if (mixer == nullptr) {
            Log::error("audio", "SDL's dummy audio driver does not start either: %s", SDL_GetError());
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<MixerAudioEngine>(
        new MixerAudioEngine(driver != nullptr ? driver : "unknown", std::move(mixer)));
}

MixerAudioEngine::MixerAudioEngine(std::string driver, std::unique_ptr<SdlMixer> mixer)
    : driver_(std::move(driver)), mixer_(std::move(mixer)) {}

MixerAudioEngine::~MixerAudioEngine() {
    end();
}

// Runs on worker threads as well as the caller's, so it works from its arguments and leaves the
// engine's maps alone. The error text travels in the result and is logged by keep().
MixerAudioEngine::Decoded MixerAudioEngine::decode(const SdlMixer& mixer, const std::string& path) {
    Decoded decoded;
    decoded.path = path;
    decoded.chunk = mixer.load(FileUtils::getInstance().getDataFromFullPath(path), decoded.error);
    return decoded;
}

// The returned pointer stays valid until the file is uncached. A failed decode is not remembered,
// so the next play of that file tries again.
const SdlMixer::Chunk* MixerAudioEngine::keep(const std::string& file, Decoded decoded) {
    if (decoded.chunk == nullptr) {
        Log::warn("audio", "cannot decode %s: %s", decoded.path.c_str(), decoded.error.c_str());
        return nullptr;
    }
    return (chunks_[file] = std::move(decoded.chunk)).get();
}

const SdlMixer::Chunk* MixerAudioEngine::chunkFor(const std::string& file) {
    const auto known = chunks_.find(file);
    if (known != chunks_.end()) {
        return known->second.get();
    }
    const auto pending = decoding_.find(file);
    if (pending != decoding_.end()) {
        // get() blocks until the worker is done and hands its result over once, so the entry is
        // removed and the chunk moves to chunks_. This is also the one place where a preloaded
        // chunk enters the cache.
        Decoded decoded = pending->second.get();
        decoding_.erase(pending);
        return keep(file, std::move(decoded));
    }
    const std::string path = pathOf(file);
    return path.empty() ? nullptr : keep(file, decode(*mixer_, path));
}

std::string MixerAudioEngine::pathOf(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // missing_ limits the warning to one per file name, however often the sound is asked for.
    if (path.empty() && missing_.insert(file).second) {
        Log::warn("audio", "no sound file %s", file.c_str());
    }
    return path;
}

// Playing time is what had accumulated at the last start or resume plus the ticks since: 1500 ms
// stored and resumed at tick 10000 gives 1750 at tick 10250. The unsigned subtraction stays right
// when the tick counter wraps.
uint32_t MixerAudioEngine::playedMs(const Sound& sound) const {
    return sound.paused ? sound.playedMs : sound.playedMs + (SDL_GetTicks() - sound.since);
}

int MixerAudioEngine::freeChannel() const {
    // A channel whose sound ended stays taken until update() has reported that ending.
    std::vector<bool> taken(kChannelCount, false);
    for (const auto& [id, sound] : sounds_) {
        if (sound.channel >= 0 && sound.channel < kChannelCount) {
            taken[static_cast<size_t>(sound.channel)] = true;
        }
    }
    // The lowest free channel wins; -1 means that all are taken.
    const auto free = std::find(taken.begin(), taken.end(), false);
    return free == taken.end() ? -1 : static_cast<int>(free - taken.begin());
}

// Plays from the beginning and restarts the clock with it. The two must change together, since
// setLoop() works out the rest of a pass from that clock.
void MixerAudioEngine::startChannel(Sound& sound) {
    mixer_->play(sound.channel, sound.chunk, sound.loop);
    sound.playedMs = 0;
    sound.since = SDL_GetTicks();
    sound.paused = false;
}

int MixerAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (!open_) {
        return INVALID_ID;
    }
    const SdlMixer::Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) {
        return INVALID_ID;
    }
    Sound sound;
    sound.file = file;
    sound.chunk = chunk;
    sound.loop = loop;
    sound.channel = freeChannel();
    if (sound.channel < 0) {
        // A game run faster than real time asks for more channels than exist at every sound: one line
        // for the first refusal, then one per thousand.
        if (refusedForChannels_++ % kRefusalsPerLogLine == 0) {
            // The test above has already raised the counter, so the first message reports 1.
            Log::warn("audio", "no free channel for %s (%llu sounds refused so far)", file.c_str(),
                      static_cast<unsigned long long>(refusedForChannels_));
        }
        return INVALID_ID;
    }
    // Set before the sound starts, or its first samples would play at the volume the channel's
    // previous sound left behind.
    mixer_->setVolume(sound.channel, volume);
    startChannel(sound);
    const int id = nextId_++;
    sounds_[id] = std::move(sound);
    return id;
}

void MixerAudioEngine::stop(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        return;
    }
    // Copied out because erasing invalidates found. With its entry gone, a stopped sound is not
    // seen by update(), and its finish callback does not run.
    const int channel = found->second.channel;
    sounds_.erase(found);
    mixer_->halt(channel);
}

void MixerAudioEngine::stopAll() {
    sounds_.clear();
    // After end() the mixer no longer exists, so the halt depends on open_.
    if (open_) {
        mixer_->halt(-1);
    }
}

void MixerAudioEngine::pause(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || found->second.paused) {
        return;
    }
    Sound& sound = found->second;
    // Must come before paused is set: playedMs() leaves out the running span for a paused sound,
    // and the time since the last resume would be lost.
    sound.playedMs = playedMs(sound);
    sound.paused = true;
    mixer_->pause(sound.channel);
}

void MixerAudioEngine::resume(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || !found->second.paused) {
        return;
    }
    Sound& sound = found->second;
    // The clock restarts here, so the time spent paused does not count as played.
    sound.since = SDL_GetTicks();
    sound.paused = false;
    mixer_->resume(sound.channel);
}

void MixerAudioEngine::pauseAll() {
    // pause() changes entries but adds or removes none, so calling it while walking the map is
    // fine.
    for (auto& [id, sound] : sounds_) {
        pause(id);
    }
}

void MixerAudioEngine::resumeAll() {
    for (auto& [id, sound] : sounds_) {
        resume(id);
    }
}

bool MixerAudioEngine::setCurrentTime(int id, float seconds) {
    const auto found = sounds_.find(id);
    // Rewinding to the start is the one seek supported; any other position returns false and
    // leaves the sound as it was.
    if (found == sounds_.end() || seconds != 0.0f) {
        return false;
    }
    Sound& sound = found->second;
    const bool paused = sound.paused;
    startChannel(sound);
    // startChannel() clears the paused flag, so this pause takes effect and leaves the sound
    // waiting at its beginning.
    if (paused) {
        pause(id);
    }
    return true;
}

AudioEngine::State MixerAudioEngine::getState(int id) const {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        return State::Error;
    }
    return found->second.paused ? State::Paused : State::Playing;
}

void MixerAudioEngine::setLoop(int id, bool loop) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || found->second.loop == loop) {
        return;
    }
    Sound& sound = found->second;
    sound.loop = loop;
    if (!loop) {
        // The mixer loops for ever; stop it where the pass in progress ends (pauses push that back).
        const uint32_t pass = mixer_->lengthMs(*sound.chunk);
        // With a pass of 4000 ms and 9500 ms played, 1500 ms of the current pass are gone and 2500
        // are left. A length of 0 is caught first, as the remainder would divide by zero. The
        // minimum of 1 keeps this call apart from the 0 that the other branch passes.
        const uint32_t left = pass == 0 ? 0 : pass - playedMs(sound) % pass;
        mixer_->expire(sound.channel, std::max<uint32_t>(left, 1));
    } else {
        // A sound started without a loop is restarted by update() when its pass ends.
        mixer_->expire(sound.channel, 0);
    }
}

void MixerAudioEngine::setVolume(int id, float volume) {
    const auto found = sounds_.find(id);
    if (found != sounds_.end()) {
        mixer_->setVolume(found->second.channel, volume);
    }
}

void MixerAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    const auto found = sounds_.find(id);
    if (found != sounds_.end()) {
        found->second.onFinish = std::move(callback);
    }
}

void MixerAudioEngine::preload(const std::string& file, PreloadCallback callback) {
    // Results go through the main thread's queue even when they are known at once, so a callback
    // does not run inside preload().
    const auto report = [](PreloadCallback done, bool ok) {
        if (done) {
            MainThreadQueue::getInstance().post([done = std::move(done), ok] { done(ok); });
        }
    };
    if (!open_ || chunks_.count(file) != 0 || decoding_.count(file) != 0) {
        // Covers an engine that has ended, reported as false, and a file already cached or being
        // decoded. In the last case chunkFor() waits for the worker.
        report(std::move(callback), open_ && chunkFor(file) != nullptr);
        return;
    }
    const std::string path = pathOf(file);
    if (path.empty()) {
        report(std::move(callback), false);
        return;
    }
    // The splash preloads every sound: decoded on workers, they cost its first frame nothing. A play
    // before the decoding is done waits for it.
    decoding_[file] = BackgroundTask::run<Decoded>([mixer = mixer_.get(), path, callback, report] {
        // The worker uses the mixer, its copy of the path and the callback, not the engine itself.
        // Its report is posted just before the result is returned, so a play from that callback
        // may still wait a moment in chunkFor().
        Decoded decoded = decode(*mixer, path);
        report(callback, decoded.chunk != nullptr);
        return decoded;
    });
}

// Sounds hold plain pointers to their chunk, so this has to run before the chunk is freed. Finish
// callbacks are not called for sounds ended this way.
void MixerAudioEngine::stopSoundsOf(const SdlMixer::Chunk* chunk) {
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if (it->second.chunk == chunk) {
            mixer_->halt(it->second.channel);
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioEngine::uncache(const std::string& file) {
    const auto pending = decoding_.find(file);
    if (pending != decoding_.end()) {
        // A decode cannot be cancelled, so it is left to finish and its result is thrown away.
        pending->second.wait();
        decoding_.erase(pending);
    }
    const auto found = chunks_.find(file);
    if (found == chunks_.end()) {
        return;
    }
    stopSoundsOf(found->second.get());
    chunks_.erase(found);
}

void MixerAudioEngine::uncacheAll() {
    // Stops the sounds first because the channels read from the chunks that are freed below.
    stopAll();
    // The workers use the mixer: none may outlive it.
    for (auto& [file, pending] : decoding_) {
        pending.wait();
    }
    decoding_.clear();
    chunks_.clear();
}

void MixerAudioEngine::end() {
    if (!open_) {
        return;
    }
    // Clean-up needs a live mixer and open_ still set, since stopAll() halts the channels only
    // then. That is why open_ is cleared last; a second call, such as the destructor's, returns at
    // the top.
    uncacheAll();
    if (!closeDeviceAtEnd_) {
        mixer_->leaveDeviceToProcessExit();
    }
    mixer_.reset();
    if (closeDeviceAtEnd_) {
        // Balances the SDL_InitSubSystem in openDevice(), and comes after the mixer has gone.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open_ = false;
}

void MixerAudioEngine::update() {
    std::vector<std::pair<int, Sound>> finished;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        Sound& sound = it->second;
        // The paused flag is tested first, so a paused sound is not taken for ended whatever its
        // channel reports.
        if (sound.paused || mixer_->playing(sound.channel)) {
            ++it;
        } else if (sound.loop) {
            // A looping sound gets here when it was started without a loop and setLoop() turned it
            // on later.
            startChannel(sound);
            ++it;
        } else {
            // Moved out before the erase, which would destroy the callback. It also frees the
            // channel, so a finish callback can start a new sound on it; getState() already
            // answers Error for the old id by then.
            finished.emplace_back(it->first, std::move(sound));
            it = sounds_.erase(it);
        }
    }
    // After the sweep, so a callback may play or stop sounds.
    for (auto& [id, sound] : finished) {
        if (sound.onFinish) {
            sound.onFinish(id, sound.file);
        }
    }
}

} // namespace engine
