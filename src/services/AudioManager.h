#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The game's only door to sound: one piece of music at a time and any number of effects, over the
// engine's audio engine, under the player's sound settings (plain keys of the settings file, read
// once at creation and written the moment they change).
//
// Pausing has two levels. pauseAll(true) is soft: resumeAll(false) undoes it. pauseAll(false) is
// hard: only resumeAll(true) undoes it. The app pauses softly when it leaves the screen; the continue
// page pauses hard around a video.
//
// Main thread only; finish callbacks are expected there too.
class AudioManager {
public:
    static constexpr int NO_SOUND = -1;

    static AudioManager& getInstance();
    // Ends the audio engine and drops the singleton; the next getInstance() reads the settings again.
    static void destroyInstance();

    bool getAudio() const { return audio_; }
    bool getBgm() const { return bgm_; }
    bool getSfx() const { return sfx_; }
    float getVolume() const { return volume_; }
    float getBgmVolume() const { return bgmVolume_; }
    float getSfxVolume() const { return sfxVolume_; }
    int getBgmId() const { return bgmId_; }
    const std::string& getBgmFile() const { return bgmFile_; }
    // Effects started and not yet finished or stopped, in start order.
    const std::vector<std::pair<int, std::string>>& getSfxList() const { return sfxList_; }

    // Starts the file as the music, or keeps it running when it already is the music. Music that is
    // paused or has ended starts again from the beginning. NO_SOUND when sound or music is off.
    int playBgm(const std::string& file, bool loop);
    // NO_SOUND when sound or effects are off, or effects are muted.
    int playSfx(const std::string& file, bool loop);

    // NO_SOUND means the current music; the music id and file are kept.
    void stopBgm(int id);
    // NO_SOUND stops every listed effect; another id only when it is listed.
    void stopSfx(int id);
    void pauseBgm(int id, bool resumable);
    void resumeBgm(int id, bool force);
    void pauseSfx(int id, bool resumable);
    void resumeSfx(int id, bool force);
    void pauseAll(bool resumable);
    void resumeAll(bool force);
    // Every sound of the engine; forgets the music and the effects.
    void stopAll();
    // A looping effect ends after its current pass once its loop is switched off.
    void loopSfx(int id, bool loop);

    // The three switches: no effect when unchanged. Switching sound off stops everything; switching
    // music on starts the last music again.
    void setAudio(bool on);
    void setBgm(bool on);
    void setSfx(bool on);
    // Silences the effects for a while (an advertisement) without touching the saved switch, so a
    // process that dies meanwhile starts with the player's setting. Muting stops the listed effects.
    void setSfxMuted(bool muted);
    bool isSfxMuted() const { return sfxMuted_; }
    // With `save`, a value that differs from the saved one is written at once. setVolume sets all three.
    void setVolume(float value, bool save);
    void setBgmVolume(float value, bool save);
    void setSfxVolume(float value, bool save);

    void preloadFile(const std::string& file);
    void preloadBgm(const std::string& file) { preloadFile(file); }
    void preloadSfx(const std::string& file) { preloadFile(file); }
    void uncacheFile(const std::string& file);
    void unloadSfx(const std::string& file) { uncacheFile(file); }
    void uncacheAll();

private:
    AudioManager();

    int startBgm(const std::string& file, bool loop);
    void onSoundFinished(int id);
    bool isListed(int id) const;
    static void saveBool(const char* key, bool value);
    static void saveFloatIfChanged(const char* key, float value);

    bool audio_;
    bool bgm_;
    bool sfx_;
    bool sfxMuted_ = false;
    bool bgmResumable_ = true;
    bool sfxResumable_ = true;
    float volume_;
    float bgmVolume_;
    float sfxVolume_;
    int bgmId_ = NO_SOUND;
    std::string bgmFile_;
    bool bgmLoop_ = true;
    std::vector<std::pair<int, std::string>> sfxList_;
};
