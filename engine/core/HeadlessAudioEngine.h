#pragma once

#include "engine/core/AudioEngine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// An audio engine that plays nothing. Sounds stay "playing" until stopped or until a test ends their
// current pass with endPass(). Preload callbacks arrive through the main-thread queue.
class HeadlessAudioEngine : public AudioEngine {
public:
    struct Sound {
        std::string file;
        bool loop = false;
        float volume = 1.0f;
        bool paused = false;
        float position = 0.0f;
        FinishCallback onFinish;
    };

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
    void uncacheAll() override;
    void end() override;

    // Test side: the sound reaches the end of its pass. A looping sound starts over; any other ends
    // and calls its finish callback.
    void endPass(int id);
    const Sound* find(int id) const;
    // Every file passed to play2d, in order.
    const std::vector<std::string>& playedFiles() const { return played_; }
    const std::set<std::string>& preloadedFiles() const { return preloaded_; }

private:
    std::map<int, Sound> sounds_;
    std::vector<std::string> played_;
    std::set<std::string> preloaded_;
    int nextId_ = 0;
};

} // namespace engine
