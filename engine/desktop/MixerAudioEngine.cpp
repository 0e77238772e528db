#include "engine/desktop/MixerAudioEngine.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
constexpr int kChunkSize = 1024;

// ALSA writes its own complaints straight to stderr while SDL tries the sound card; on a machine
// without one that is a screenful before our one line. Stderr goes to a scratch file while the
// device opens; afterwards its lines go back out, ALSA's only when a device did open.
class StderrHold {
public:
    StderrHold() {
        std::fflush(stderr);
        held_ = std::tmpfile();
        saved_ = held_ != nullptr ? dup(STDERR_FILENO) : -1;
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
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        std::rewind(held_);
        char line[1024];
        bool lineStart = true;
        bool dropping = false;
        while (std::fgets(line, sizeof line, held_) != nullptr) {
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

bool openDevice() {
    StderrHold hold;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        hold.release(false);
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        hold.release(false);
        return false;
    }
    return true;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    if (!openDevice()) {
        Log::warn("audio", "no audio device (%s); playing silently", SDL_GetError());
        // Over SDL_AUDIODRIVER too: a driver named there that cannot open must not leave us without audio.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            Log::error("audio", "SDL's dummy audio driver does not start either: %s", SDL_GetError());
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<MixerAudioEngine> engine(new MixerAudioEngine(driver != nullptr ? driver : "unknown"));
    Uint16 format = 0;
    Mix_QuerySpec(&engine->frequency_, &format, &engine->channels_);
    engine->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannelCount);
    return engine;
}

MixerAudioEngine::MixerAudioEngine(std::string driver) : driver_(std::move(driver)) {}

MixerAudioEngine::~MixerAudioEngine() {
    end();
}

Mix_Chunk* MixerAudioEngine::chunkFor(const std::string& file) {
    const auto known = chunks_.find(file);
    if (known != chunks_.end()) {
        return known->second;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        if (missing_.insert(file).second) {
            Log::warn("audio", "no sound file %s", file.c_str());
        }
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        Log::warn("audio", "cannot decode %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[file] = chunk;
    return chunk;
}

uint32_t MixerAudioEngine::passMs(const Mix_Chunk* chunk) const {
    const uint64_t bytesPerSecond = static_cast<uint64_t>(frequency_) * channels_ * bytesPerSample_;
    return bytesPerSecond == 0 ? 0 : static_cast<uint32_t>(uint64_t{chunk->alen} * 1000 / bytesPerSecond);
}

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
    const auto free = std::find(taken.begin(), taken.end(), false);
    return free == taken.end() ? -1 : static_cast<int>(free - taken.begin());
}

void MixerAudioEngine::startChannel(Sound& sound) {
    sound.channel = Mix_PlayChannel(sound.channel, sound.chunk, sound.loop ? -1 : 0);
    sound.playedMs = 0;
    sound.since = SDL_GetTicks();
    sound.paused = false;
}

int MixerAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (!open_) {
        return INVALID_ID;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) {
        return INVALID_ID;
    }
    Sound sound;
    sound.file = file;
    sound.chunk = chunk;
    sound.loop = loop;
    sound.channel = freeChannel();
    if (sound.channel >= 0) {
        startChannel(sound);
    }
    if (sound.channel < 0) {
        // A game run faster than real time asks for more channels than exist at every sound: one line
        // for the first refusal, then one per thousand.
        if (refusedForChannels_++ % kRefusalsPerLogLine == 0) {
            Log::warn("audio", "no free channel for %s (%llu sounds refused so far)", file.c_str(),
                      static_cast<unsigned long long>(refusedForChannels_));
        }
        return INVALID_ID;
    }
    Mix_Volume(sound.channel, mixerVolume(volume));
    const int id = nextId_++;
    sounds_[id] = std::move(sound);
    return id;
}

void MixerAudioEngine::stop(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        return;
    }
    const int channel = found->second.channel;
    sounds_.erase(found);
    Mix_HaltChannel(channel);
}

void MixerAudioEngine::stopAll() {
    sounds_.clear();
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void MixerAudioEngine::pause(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || found->second.paused) {
        return;
    }
    Sound& sound = found->second;
    sound.playedMs = playedMs(sound);
    sound.paused = true;
    Mix_Pause(sound.channel);
}

void MixerAudioEngine::resume(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || !found->second.paused) {
        return;
    }
    Sound& sound = found->second;
    sound.since = SDL_GetTicks();
    sound.paused = false;
    Mix_Resume(sound.channel);
}

void MixerAudioEngine::pauseAll() {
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
    if (found == sounds_.end() || seconds != 0.0f) {
        return false;
    }
    Sound& sound = found->second;
    const bool paused = sound.paused;
    startChannel(sound);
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
        const uint32_t pass = passMs(sound.chunk);
        const uint32_t left = pass == 0 ? 0 : pass - playedMs(sound) % pass;
        Mix_ExpireChannel(sound.channel, std::max<uint32_t>(left, 1));
    } else {
        // A sound started without a loop is restarted by update() when its pass ends.
        Mix_ExpireChannel(sound.channel, 0);
    }
}

void MixerAudioEngine::setVolume(int id, float volume) {
    const auto found = sounds_.find(id);
    if (found != sounds_.end()) {
        Mix_Volume(found->second.channel, mixerVolume(volume));
    }
}

void MixerAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    const auto found = sounds_.find(id);
    if (found != sounds_.end()) {
        found->second.onFinish = std::move(callback);
    }
}

void MixerAudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const bool ok = open_ && chunkFor(file) != nullptr;
    if (callback) {
        MainThreadQueue::getInstance().post([callback = std::move(callback), ok] { callback(ok); });
    }
}

void MixerAudioEngine::stopSoundsOf(const Mix_Chunk* chunk) {
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if (it->second.chunk == chunk) {
            Mix_HaltChannel(it->second.channel);
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioEngine::uncache(const std::string& file) {
    const auto found = chunks_.find(file);
    if (found == chunks_.end()) {
        return;
    }
    stopSoundsOf(found->second);
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

void MixerAudioEngine::uncacheAll() {
    stopAll();
    for (auto& [file, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    chunks_.clear();
}

void MixerAudioEngine::end() {
    if (!open_) {
        return;
    }
    uncacheAll();
    if (closeDeviceAtEnd_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        // Paused, the device asks the mixer for nothing more until the process ends.
        SDL_PauseAudio(1);
    }
    open_ = false;
}

void MixerAudioEngine::update() {
    std::vector<std::pair<int, Sound>> finished;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        Sound& sound = it->second;
        if (sound.paused || Mix_Playing(sound.channel) != 0) {
            ++it;
        } else if (sound.loop) {
            startChannel(sound);
            ++it;
        } else {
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
