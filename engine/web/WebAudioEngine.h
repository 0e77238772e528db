#pragma once

#include "engine/core/AudioEngine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Sound in a browser page through Web Audio (engine/web/WebAudio.js): the page decodes each file
// once with decodeAudioData and plays it on buffer sources; this engine keeps the game's view of
// every sound (ids, state, finish callbacks), as the phone's engine does with its Java side.
//
// Browsers keep an audio context silent until the player first touches the page: sounds started
// before that wait in the suspended context and begin at the first tap, click or key. A sound still
// decoding when asked for starts once it is decoded; one whose file cannot be decoded finishes at
// once.
class WebAudioEngine : public AudioEngine {
public:
    // Null (logged) when the page has no Web Audio.
    static std::unique_ptr<WebAudioEngine> create();
    ~WebAudioEngine() override;
    WebAudioEngine(const WebAudioEngine&) = delete;
    WebAudioEngine& operator=(const WebAudioEngine&) = delete;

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

    // The page's reports, from its event loop.
    void finished(int id);
    void preloaded(const std::string& path, bool ok);

    // The installed engine, null when another one is installed.
    static WebAudioEngine* active();

private:
    struct Sound {
        std::string file;
        // What the page reads: the file's full path in the page's file system.
        std::string path;
        bool paused = false;
        FinishCallback onFinish;
    };

    WebAudioEngine() = default;
    std::string pathFor(const std::string& file) const;
    void uncachePath(const std::string& path);

    std::map<int, Sound> sounds_;
    std::set<std::string> preloaded_;
    std::map<std::string, std::vector<PreloadCallback>> preloading_;
};

} // namespace engine
