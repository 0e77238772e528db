/*
 * Plays one piece of music and a list of effects through the engine's audio engine, with the saved
 * switches and volumes deciding what may start. The play methods check the switches first, then
 * preload, start the sound at its own volume and attach a finish callback that ends in
 * onSoundFinished. Music is tracked by id, file name and loop flag, which outlive the sound so
 * that it can be started again; effects are tracked as id and file pairs that leave the list when
 * they finish or are stopped. Setting changes act on the running sounds and are flushed to the
 * settings file, except muting and volumes set without saving.
 */
#include "services/AudioManager.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/UserDefault.h"

#include <algorithm>

namespace {

// Names under which players' settings are already stored: renaming one makes its setting fall back
// to the default.
constexpr const char* kKeyAudio = "KEY_AUDIO";
constexpr const char* kKeyAudioBgm = "KEY_AUDIO_BGM";
constexpr const char* kKeyAudioSfx = "KEY_AUDIO_SFX";
constexpr const char* kKeyAudioVolume = "KEY_AUDIO_VOLUME";
constexpr const char* kKeyAudioBgmVolume = "KEY_AUDIO_BGM_VOLUME";
constexpr const char* kKeyAudioSfxVolume = "KEY_AUDIO_SFX_VOLUME";
constexpr float kDefaultVolume = 1.0f;

std::unique_ptr<AudioManager>& instance() {
    static std::unique_ptr<AudioManager> manager;
    // Registered once, on first use of the singleton, so that an application-level reset also
    // destroys the manager.
    static const engine::ProcessState::Registration registration(
        "AudioManager", engine::ResetRegistry::Level::Application, [] { AudioManager::destroyInstance(); });
    return manager;
}

engine::AudioEngine& audioEngine() {
    return engine::AudioEngine::current();
}

engine::UserDefault& settings() {
    return engine::UserDefault::getInstance();
}

} // namespace

AudioManager& AudioManager::getInstance() {
    if (!instance()) {
        instance().reset(new AudioManager());
    }
    return *instance();
}

void AudioManager::destroyInstance() {
    if (instance()) {
        // The finish callbacks hold a raw pointer to the manager, so the engine is ended before
        // the object is freed.
        audioEngine().end();
        instance().reset();
    }
}

// A key missing from the settings reads as switched on or as full volume, so a first run has
// sound.
AudioManager::AudioManager()
    : audio_(settings().getBoolForKey(kKeyAudio, true)), bgm_(settings().getBoolForKey(kKeyAudioBgm, true)),
      sfx_(settings().getBoolForKey(kKeyAudioSfx, true)),
      volume_(settings().getFloatForKey(kKeyAudioVolume, kDefaultVolume)),
      bgmVolume_(settings().getFloatForKey(kKeyAudioBgmVolume, kDefaultVolume)),
      sfxVolume_(settings().getFloatForKey(kKeyAudioSfxVolume, kDefaultVolume)) {}

int AudioManager::playBgm(const std::string& file, bool loop) {
    // A refused request is not remembered: bgmFile_ still names the music started before it.
    if (!audio_ || !bgm_ || file.empty()) {
        return NO_SOUND;
    }
    if (file != bgmFile_) {
        // The old music is stopped before its data leaves the cache. After stopAll there is no id,
        // so this step is skipped.
        if (bgmId_ != NO_SOUND) {
            audioEngine().stop(bgmId_);
            audioEngine().uncache(bgmFile_);
        }
        return startBgm(file, loop);
    }
    const engine::AudioEngine::State state = audioEngine().getState(bgmId_);
    if (state == engine::AudioEngine::State::Error) {
        // The engine no longer knows the sound (stopped, or ended by itself): a resume would stay silent.
        return startBgm(file, loop);
    }
    if (state != engine::AudioEngine::State::Playing) {
        // Paused music is rewound before it resumes, so it starts from the beginning; resumeBgm
        // instead continues at the point of the pause.
        audioEngine().setCurrentTime(bgmId_, 0);
        audioEngine().resume(bgmId_);
    }
    return bgmId_;
}

int AudioManager::startBgm(const std::string& file, bool loop) {
    // File and loop flag are recorded before playing, because setBgm(true) uses them to start the
    // music again.
    bgmFile_ = file;
    bgmLoop_ = loop;
    audioEngine().preload(file, nullptr);
    bgmId_ = audioEngine().play2d(file, loop, bgmVolume_);
    if (bgmId_ != NO_SOUND) {
        audioEngine().setFinishCallback(bgmId_, [this](int id, const std::string&) { onSoundFinished(id); });
    }
    return bgmId_;
}

int AudioManager::playSfx(const std::string& file, bool loop) {
    if (!audio_ || !sfx_ || sfxMuted_) {
        return NO_SOUND;
    }
    audioEngine().preload(file, nullptr);
    const int id = audioEngine().play2d(file, loop, sfxVolume_);
    // A sound the engine did not start has no id and must not enter the list.
    if (id == NO_SOUND) {
        return id;
    }
    sfxList_.emplace_back(id, file);
    audioEngine().setFinishCallback(id, [this](int finished, const std::string&) { onSoundFinished(finished); });
    return id;
}

void AudioManager::onSoundFinished(int id) {
    // Finished music keeps its id and file; the next playBgm for the same file then gets the Error
    // state and starts it anew.
    if (id == bgmId_) {
        return;
    }
    sfxList_.erase(
        std::remove_if(sfxList_.begin(), sfxList_.end(), [id](const auto& entry) { return entry.first == id; }),
        sfxList_.end());
}

bool AudioManager::isListed(int id) const {
    return std::any_of(sfxList_.begin(), sfxList_.end(), [id](const auto& entry) { return entry.first == id; });
}

void AudioManager::stopBgm(int id) {
    // NO_SOUND stands for the current music here and in the pause and resume methods below.
    const int target = id == NO_SOUND ? bgmId_ : id;
    if (target != NO_SOUND) {
        audioEngine().stop(target);
    }
}

void AudioManager::stopSfx(int id) {
    if (id == NO_SOUND) {
        for (const auto& entry : sfxList_) {
            audioEngine().stop(entry.first);
        }
        sfxList_.clear();
        return;
    }
    if (isListed(id)) {
        audioEngine().stop(id);
        // Drops the entry from the list at once, so later pauses, volume changes and loop changes
        // skip the stopped effect.
        onSoundFinished(id);
    }
}

void AudioManager::pauseBgm(int id, bool resumable) {
    // Stored even when no music is running, since resumeBgm consults this flag alone. After
    // pauseBgm(id, false), resumeBgm(id, false) does nothing, while resumeBgm(id, true) sets the
    // flag again and resumes.
    bgmResumable_ = resumable;
    const int target = id == NO_SOUND ? bgmId_ : id;
    if (target != NO_SOUND) {
        audioEngine().pause(target);
    }
}

void AudioManager::resumeBgm(int id, bool force) {
    if (force) {
        bgmResumable_ = true;
    }
    const int target = id == NO_SOUND ? bgmId_ : id;
    if (bgmResumable_ && target != NO_SOUND) {
        audioEngine().resume(target);
    }
}

void AudioManager::pauseSfx(int id, bool resumable) {
    // One flag serves the whole list: pausing a single effect also decides whether an unforced
    // resume works for the others.
    sfxResumable_ = resumable;
    for (const auto& entry : sfxList_) {
        if (id == NO_SOUND || entry.first == id) {
            audioEngine().pause(entry.first);
        }
    }
}

void AudioManager::resumeSfx(int id, bool force) {
    if (force) {
        sfxResumable_ = true;
    }
    if (!sfxResumable_) {
        return;
    }
    for (const auto& entry : sfxList_) {
        if (id == NO_SOUND || entry.first == id) {
            audioEngine().resume(entry.first);
        }
    }
}

void AudioManager::pauseAll(bool resumable) {
    pauseBgm(NO_SOUND, resumable);
    pauseSfx(NO_SOUND, resumable);
}

void AudioManager::resumeAll(bool force) {
    resumeBgm(NO_SOUND, force);
    resumeSfx(NO_SOUND, force);
}

void AudioManager::stopAll() {
    audioEngine().stopAll();
    bgmId_ = NO_SOUND;
    // With the name cleared, the next playBgm takes even the same file as new music and starts it.
    bgmFile_.clear();
    sfxList_.clear();
}

void AudioManager::loopSfx(int id, bool loop) {
    if (isListed(id)) {
        audioEngine().setLoop(id, loop);
    }
}

void AudioManager::setAudio(bool on) {
    if (audio_ == on) {
        return;
    }
    audio_ = on;
    if (!on) {
        // This forgets the music too, so switching sound back on starts nothing by itself; playBgm
        // must be called again.
        stopAll();
    }
    saveBool(kKeyAudio, on);
}

void AudioManager::setBgm(bool on) {
    if (bgm_ == on) {
        return;
    }
    // Has to be set before playBgm, which refuses while the switch is off. With no music
    // remembered, the empty file name makes playBgm return without starting any.
    bgm_ = on;
    if (on) {
        playBgm(bgmFile_, bgmLoop_);
    } else {
        stopBgm(NO_SOUND);
    }
    saveBool(kKeyAudioBgm, on);
}

void AudioManager::setSfx(bool on) {
    if (sfx_ == on) {
        return;
    }
    sfx_ = on;
    if (!on) {
        stopSfx(NO_SOUND);
    }
    saveBool(kKeyAudioSfx, on);
}

void AudioManager::setSfxMuted(bool muted) {
    if (sfxMuted_ == muted) {
        return;
    }
    sfxMuted_ = muted;
    if (muted) {
        // Stopped effects do not come back on unmuting; only new playSfx calls are heard.
        stopSfx(NO_SOUND);
    }
}

void AudioManager::setVolume(float value, bool save) {
    // Not a factor applied to the other two volumes but a value that overwrites them: with music
    // at 0.3 and effects at 0.8, setVolume(0.5, false) leaves all three at 0.5.
    volume_ = value;
    if (save) {
        saveFloatIfChanged(kKeyAudioVolume, value);
    }
    setBgmVolume(value, save);
    setSfxVolume(value, save);
}

void AudioManager::setBgmVolume(float value, bool save) {
    bgmVolume_ = value;
    // Without running music only the stored value changes, and startBgm applies it to the next
    // start.
    if (bgmId_ != NO_SOUND) {
        audioEngine().setVolume(bgmId_, value);
    }
    if (save) {
        saveFloatIfChanged(kKeyAudioBgmVolume, value);
    }
}

void AudioManager::setSfxVolume(float value, bool save) {
    sfxVolume_ = value;
    for (const auto& entry : sfxList_) {
        audioEngine().setVolume(entry.first, value);
    }
    if (save) {
        saveFloatIfChanged(kKeyAudioSfxVolume, value);
    }
}

void AudioManager::preloadFile(const std::string& file) {
    audioEngine().preload(file, nullptr);
}

void AudioManager::uncacheFile(const std::string& file) {
    audioEngine().uncache(file);
}

void AudioManager::uncacheAll() {
    audioEngine().uncacheAll();
}

void AudioManager::saveBool(const char* key, bool value) {
    settings().setBoolForKey(key, value);
    settings().flush();
}

void AudioManager::saveFloatIfChanged(const char* key, float value) {
    // Against the file, not memory: a volume set earlier without saving must still reach the file.
    if (settings().getFloatForKey(key, kDefaultVolume) == value) {
        return;
    }
    settings().setFloatForKey(key, value);
    settings().flush();
}
