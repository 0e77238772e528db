#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Sound playback. One engine is installed at a time; the default is HeadlessAudioEngine, which plays
// nothing and lets tests end sounds by hand. The desktop backend installs a real one.
class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;
    enum class State { Error = -1, Initializing, Playing, Paused };
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool ok)>;

    virtual ~AudioEngine() = default;

    // An id for the new sound, or INVALID_ID when it cannot play. Volume is 0..1.
    virtual int play2d(const std::string& file, bool loop, float volume) = 0;
    // Stopping never calls the finish callback.
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // Seconds from the start.
    virtual bool setCurrentTime(int id, float seconds) = 0;
    // Error for an id that is unknown or already ended, so it never counts as playing.
    virtual State getState(int id) const = 0;
    // Turning the loop off lets the sound end after its current pass, then finish.
    virtual void setLoop(int id, bool loop) = 0;
    virtual void setVolume(int id, float volume) = 0;
    // Called on the main thread when the sound ends by itself; replaces an earlier callback of that id.
    virtual void setFinishCallback(int id, FinishCallback callback) = 0;
    // The callback runs later on the main thread.
    virtual void preload(const std::string& file, PreloadCallback callback) = 0;
    virtual void uncache(const std::string& file) = 0;
    virtual void uncacheAll() = 0;
    // Stops everything and frees the device.
    virtual void end() = 0;

    static AudioEngine& current();
    // Null puts a fresh headless engine back.
    static void install(std::unique_ptr<AudioEngine> engine);
};

} // namespace engine
