#pragma once

#include "engine/core/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// An audio engine whose sounds play elsewhere (the phone's Java side, a browser page) and report
// back. This class keeps the game's view of every sound (ids, state, finish callbacks, preloads) and
// sends the far side each change once, through the transport a subclass supplies: a repeated
// request, or one about a sound that has stopped or ended, sends nothing. The far side tells of a
// sound that ended by itself, and of a preload's result, through finished() and preloaded() on the
// main thread. Sounds are named by the path FileUtils finds.
class RemoteAudioEngine : public AudioEngine {
public:
    RemoteAudioEngine(const RemoteAudioEngine&) = delete;
    RemoteAudioEngine& operator=(const RemoteAudioEngine&) = delete;

    int play2d(const std::string& file, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    bool setCurrentTime(int id, float seconds) override;
    State getState(int id) const override;
    void setLoop(int id, bool loop) override;
    void setVolume(int id, float volume) override;
    void setFinishCallback(int id, FinishCallback callback) override;
    void preload(const std::string& file, PreloadCallback callback) override;
    void uncache(const std::string& file) override;
    // Each preloaded file goes by itself, with the sounds that play it; other sounds play on.
    void uncacheAll() override;
    void end() override;

    // Main thread. A report of a sound that was stopped, or of a path nobody waits for, is dropped.
    void finished(int id);
    void preloaded(const std::string& path, bool ok);

protected:
    // The log lines carry the tag; a failed preload is logged as its path, then preloadFailure.
    RemoteAudioEngine(const char* tag, const char* preloadFailure) : tag_(tag), preloadFailure_(preloadFailure) {}

    // False while the far side cannot be reached: nothing plays or loads then.
    virtual bool reachable() const { return true; }

    // The transport. Ids are only those of sounds that started; volumes come clamped to 0..1.
    // startSound is false when the far side refuses the sound.
    virtual bool startSound(int id, const std::string& file, const std::string& path, bool loop, float volume) = 0;
    virtual void stopSound(int id) = 0;
    virtual void pauseSound(int id) = 0;
    virtual void resumeSound(int id) = 0;
    virtual bool seekSound(int id, float seconds) = 0;
    virtual void setSoundLoop(int id, bool loop) = 0;
    virtual void setSoundVolume(int id, float volume) = 0;
    // Answered later through preloaded().
    virtual void startPreload(const std::string& path) = 0;
    // The far side frees the file and stops the sounds that play it.
    virtual void dropPath(const std::string& path) = 0;

    // For a far side that stops or drops everything in one call.
    void forgetSounds() { sounds_.clear(); }
    void forgetPreloaded() { preloaded_.clear(); }

private:
    struct Sound {
        // The game's name for it, and the path the far side opened.
        std::string file;
        std::string path;
        bool paused = false;
        FinishCallback onFinish;
    };

    // Empty (logged) when the file is nowhere.
    std::string pathFor(const std::string& file) const;
    void uncachePath(const std::string& path);
    // Callbacks may stop or play sounds, so loops over every sound walk a copy of the ids.
    std::vector<int> soundIds() const;

    const char* tag_;
    const char* preloadFailure_;
    std::map<int, Sound> sounds_;
    std::set<std::string> preloaded_;
    std::map<std::string, std::vector<PreloadCallback>> preloading_;
};

} // namespace engine
