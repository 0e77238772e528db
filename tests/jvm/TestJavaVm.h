#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The one Java VM a test process may create. Tests of different Java sides need different class paths,
// so each kind runs in a process of its own (ctest runs every test alone); a test that finds the VM
// already running with another class path skips.
class TestJavaVm {
public:
    static constexpr const char* kOtherClassPathRunning =
        "this process already runs a Java VM on another class path; run this test alone";

    // The VM on classPath, or nullptr when this process already runs one on another class path.
    static JavaVM* start(const std::string& classPath);
    // The environment of the calling thread, which must already be attached.
    static JNIEnv* env();
};

// The Java test class's own controls: what it answers, what it recorded, and calling the natives.
class JavaSide {
public:
    enum InstanceMode { Singleton = 0, NullInstance = 1, ThrowingGetter = 2, FreshInstances = 3 };

    static void reset();
    static void setInstanceMode(InstanceMode mode);
    static void setThrowing(bool throwing);
    static void setTracking(bool tracking);
    // The text every text method answers, as UTF-16 so that the check does not rely on the bridge's
    // own conversion; nullptr makes them answer null.
    static void setTextResult(const char16_t* text);
    static void setBooleanResult(bool value);
    static void setLongResult(jlong value);

    // Calls recorded since the last take, as name(arguments), non-ASCII text as \uXXXX.
    static std::vector<std::string> takeCalls();
    static int liveTrackedObjects();
    static int trackedObjects();
    static bool isThreadAlive(const char* name);

    // System.load of a native library by its path. KOBARU_LIBRARY_UNDER_TEST in the environment names
    // another build of the shipped library to load instead (the Android mode's).
    static void loadLibrary(const char* path);

    // Calls a native from Java: "ok", or "unbound" when it is not registered. A null key or value is
    // passed as a null Java string.
    static std::string fire(const char* native, const char* key = nullptr, const char* value = nullptr);
    static std::string fireOnOtherThread(const char* native, const char* key = nullptr, const char* value = nullptr);
};
