#pragma once

#include "app/AppDelegate.h"
#include "engine/android/AndroidHost.h"

#include <jni.h>

// The game on the engine's Android host: what the library's load hook binds and what the host's
// start-up and shutdown run.
class AndroidApp {
public:
    // Keeps the VM, binds the bridge's eleven natives, the host's and the game services'. A host test
    // passes a first scene of its own; the app passes none and the start-up hook decides.
    static jint onLoad(JavaVM* vm, AppDelegate::SceneFactory firstScene = {});
    // The device language from the host's language tag and the Java side's game services, then the
    // native start-up.
    static void start(AppDelegate::SceneFactory firstScene);
    static engine::AndroidHost::AppHooks hooks(AppDelegate::SceneFactory firstScene);
};
