#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <type_traits>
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

// Calls a static method of a Java class on this thread, which must be attached: call(env, owner,
// method) runs when the class and the method are there and gives the result (a default one when
// they are not). A Java exception fails the test and is cleared.
template <typename Call>
auto callJavaStatic(const char* className, const char* name, const char* signature, Call call) {
    JNIEnv* env = TestJavaVm::env();
    jclass owner = env->FindClass(className);
    const jmethodID method = owner != nullptr ? env->GetStaticMethodID(owner, name, signature) : nullptr;
    using Result = decltype(call(env, owner, method));
    const auto finish = [&] {
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "Java exception in " << className << "." << name;
        }
        if (owner != nullptr) {
            env->DeleteLocalRef(owner);
        }
    };
    if constexpr (std::is_void_v<Result>) {
        if (method != nullptr) {
            call(env, owner, method);
        }
        finish();
    } else {
        Result result{};
        if (method != nullptr) {
            result = call(env, owner, method);
        }
        finish();
        return result;
    }
}

// A static method that takes and gives nothing.
inline void callJavaStaticVoid(const char* className, const char* name) {
    callJavaStatic(className, name, "()V",
                   [](JNIEnv* env, jclass owner, jmethodID method) { env->CallStaticVoidMethod(owner, method); });
}
