#pragma once

#include "engine/android/AndroidHost.h"

#include <jni.h>

namespace engine {

// The natives of the Java class "com/velmora/gameengine/NativeHost" (see docs/android-host.md), all
// static and all forwarding to AndroidHost.
class HostNatives {
public:
    static constexpr const char* kJavaClass = "com/velmora/gameengine/NativeHost";

    // For the library's load hook: keeps the VM, hands the app's hooks to the host and binds the
    // natives, the audio engine's too. False (logged) when the host's class is not there; the host
    // then never starts.
    static bool onLoad(JavaVM* vm, AndroidHost::AppHooks hooks);
    // The VM the library was loaded into; null before onLoad.
    static JavaVM* javaVm();
    // The calling thread's environment; null without a VM or on a thread Java does not know.
    static JNIEnv* environment();
};

} // namespace engine
