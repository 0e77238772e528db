#pragma once

#include "engine/core/RemoteAudioEngine.h"

#include <memory>
#include <string>

namespace engine {

// Sound in a browser page through Web Audio (engine/web/WebAudio.js): the page decodes each file
// once with decodeAudioData and plays it on buffer sources, and reports back from its event loop.
// Sounds are named by the file's full path in the page's file system.
//
// Browsers keep an audio context silent until the player first touches the page: sounds started
// before that wait in the suspended context and begin at the first tap, click or key. A sound still
// decoding when asked for starts once it is decoded; one whose file cannot be decoded finishes at
// once.
class WebAudioEngine : public RemoteAudioEngine {
public:
    // Null (logged) when the page has no Web Audio.
    static std::unique_ptr<WebAudioEngine> create();
    ~WebAudioEngine() override;

    // The page stops every sound in one call.
    void stopAll() override;
    // The page keeps every file it played, not only the preloaded ones: all of them go, so every
    // sound stops.
    void uncacheAll() override;

    // The installed engine, null when another one is installed.
    static WebAudioEngine* active();

private:
    WebAudioEngine();

    bool startSound(int id, const std::string& file, const std::string& path, bool loop, float volume) override;
    void stopSound(int id) override;
    void pauseSound(int id) override;
    void resumeSound(int id) override;
    bool seekSound(int id, float seconds) override;
    void setSoundLoop(int id, bool loop) override;
    void setSoundVolume(int id, float volume) override;
    void startPreload(const std::string& path) override;
    void dropPath(const std::string& path) override;
};

} // namespace engine
