#pragma once

#include "engine/core/AudioEngine.h"
#include "engine/desktop/SdlMixer.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// Sounds through SdlMixer, each id on its own mixer channel. Files are found through FileUtils and
// kept decoded until uncached.
//
// Endings are noticed by polling: update() (once per frame, on the main thread) calls the finish
// callbacks of sounds that ended by themselves. A looping sound loops in the mixer; turning its loop
// off lets the mixer stop it where the current pass ends.
class MixerAudioEngine : public AudioEngine {
public:
    // Opens the default audio device, else SDL's dummy driver (silent, but sounds still play and end
    // in time). Null when not even that starts; use HeadlessAudioEngine then.
    static std::unique_ptr<MixerAudioEngine> open();
    ~MixerAudioEngine() override;

    int play2d(const std::string& file, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void pauseAll() override;
    void resumeAll() override;
    // Only the start (0) can be sought: the mixer plays decoded chunks from their beginning.
    bool setCurrentTime(int id, float seconds) override;
    State getState(int id) const override;
    void setLoop(int id, bool loop) override;
    void setVolume(int id, float volume) override;
    void setFinishCallback(int id, FinishCallback callback) override;
    void preload(const std::string& file, PreloadCallback callback) override;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
    void end() override;

    // Calls the finish callbacks of sounds that ended since the last call.
    void update();
    // The driver in use ("dummy" when there is no sound card).
    const std::string& driver() const { return driver_; }
    // Sound files asked for and not found, each logged once.
    const std::set<std::string>& missingFiles() const { return missing_; }
    // For the process's last end: end() stops and frees every sound but only pauses the device, since
    // closing it waits for SDL to drain its buffers (about 70 ms of every exit); the process's exit
    // closes it. SDL must then not be shut down either (SdlSystem::leaveAudioToProcessExit).
    void leaveDeviceToProcessExit() { closeDeviceAtEnd_ = false; }

private:
    struct Sound {
        std::string file;
        const SdlMixer::Chunk* chunk = nullptr;
        int channel = -1;
        bool loop = false;
        bool paused = false;
        // Milliseconds of playing (pauses excluded) at `since`, for where the current pass ends.
        uint32_t playedMs = 0;
        uint32_t since = 0;
        FinishCallback onFinish;
    };

    struct Decoded {
        std::unique_ptr<SdlMixer::Chunk> chunk;
        std::string path;
        std::string error;
    };

    MixerAudioEngine(std::string driver, std::unique_ptr<SdlMixer> mixer);
    // Any thread.
    static Decoded decode(const SdlMixer& mixer, const std::string& path);
    // Keeps a decoded sound (or logs why there is none).
    const SdlMixer::Chunk* keep(const std::string& file, Decoded decoded);
    // The decoded sound, waiting for a preload still decoding it; null when missing or undecodable.
    const SdlMixer::Chunk* chunkFor(const std::string& file);
    // The file's path, empty (logged once) when there is none.
    std::string pathOf(const std::string& file);
    uint32_t playedMs(const Sound& sound) const;
    int freeChannel() const;
    // Plays the sound from its start on its channel.
    void startChannel(Sound& sound);
    void stopSoundsOf(const SdlMixer::Chunk* chunk);

    std::string driver_;
    std::unique_ptr<SdlMixer> mixer_;
    bool open_ = true;
    bool closeDeviceAtEnd_ = true;
    std::map<std::string, std::unique_ptr<SdlMixer::Chunk>> chunks_;
    // Preloads on worker threads, until chunkFor() takes them.
    std::map<std::string, std::future<Decoded>> decoding_;
    std::set<std::string> missing_;
    static constexpr uint64_t kRefusalsPerLogLine = 1000;
    uint64_t refusedForChannels_ = 0;
    std::map<int, Sound> sounds_;
    int nextId_ = 0;
};

} // namespace engine
