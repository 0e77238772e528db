#pragma once

#include "engine/android/JavaStatics.h"
#include "engine/core/AudioEngine.h"

#include <jni.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Sound on a phone: the app's Java side plays it; this engine keeps the game's view of every sound
// (ids, state, finish callbacks) and forwards each request to the static methods of
// "com/velmora/gameengine/EngineAudio" (see docs/android-host.md). Java reports a sound that ended by
// itself and a preload's result through two natives of that class, from any thread; the game hears
// of both on the main thread, through the main-thread queue. Sounds are named by the path FileUtils
// finds: "assets/..." inside the APK, or an absolute file.
class JavaAudioEngine : public AudioEngine {
public:
    static constexpr const char* kJavaClass = "com/velmora/gameengine/EngineAudio";

    // Binds the two natives; false (logged) when the class or one of them is not there.
    static bool bindNatives(JNIEnv* env);
    // The engine, or null (logged) when the Java class or its natives are not there.
    static std::unique_ptr<JavaAudioEngine> create(JNIEnv* env);

    ~JavaAudioEngine() override;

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

    // Main thread, from the natives' queued tasks.
    void finished(int id);
    void preloaded(const std::string& path, bool ok);

    // The installed Java engine, null when another one is installed.
    static JavaAudioEngine* active();

private:
    struct Sound {
        // The game's name for it, and the path Java opened.
        std::string file;
        std::string path;
        bool paused = false;
        FinishCallback onFinish;
    };

    JavaAudioEngine();
    // The path Java opens; empty (logged) when the file is nowhere.
    std::string pathFor(const std::string& file) const;
    void uncachePath(const std::string& path);

    JavaStatics java_;
    std::map<int, Sound> sounds_;
    std::set<std::string> preloaded_;
    std::map<std::string, std::vector<PreloadCallback>> preloading_;
};

} // namespace engine
