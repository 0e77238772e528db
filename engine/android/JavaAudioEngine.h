#pragma once

#include "engine/android/JavaStatics.h"
#include "engine/core/RemoteAudioEngine.h"

#include <jni.h>

#include <memory>
#include <string>

namespace engine {

// Sound on a phone: the app's Java side plays it, through the static methods of
// "com/velmora/gameengine/EngineAudio" (see docs/android-host.md). Java reports a sound that ended by
// itself and a preload's result through two natives of that class, from any thread; the game hears
// of both on the main thread, through the main-thread queue. Sounds are named by the path FileUtils
// finds: "assets/..." inside the APK, or an absolute file.
class JavaAudioEngine : public RemoteAudioEngine {
public:
    static constexpr const char* kJavaClass = "com/velmora/gameengine/EngineAudio";

    // Binds the two natives; false (logged) when the class or one of them is not there.
    static bool bindNatives(JNIEnv* env);
    // The engine, or null (logged) when the Java class or its natives are not there.
    static std::unique_ptr<JavaAudioEngine> create(JNIEnv* env);

    ~JavaAudioEngine() override;

    // The installed Java engine, null when another one is installed.
    static JavaAudioEngine* active();

private:
    JavaAudioEngine();

    // A thread Java does not know can neither play nor load.
    bool reachable() const override;
    bool startSound(int id, const std::string& file, const std::string& path, bool loop, float volume) override;
    void stopSound(int id) override;
    void pauseSound(int id) override;
    void resumeSound(int id) override;
    bool seekSound(int id, float seconds) override;
    void setSoundLoop(int id, bool loop) override;
    void setSoundVolume(int id, float volume) override;
    void startPreload(const std::string& path) override;
    void dropPath(const std::string& path) override;

    void callWithId(const char* name, int id);
    void callWithPath(const char* name, const std::string& path);

    JavaStatics java_;
};

} // namespace engine
