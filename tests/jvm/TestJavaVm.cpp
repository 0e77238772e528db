/*
 * Starts the single Java VM of the test process and steers the Java test class through its static
 * methods. TestJavaVm::start must succeed first; after that TestJavaVm::env finds the environment
 * of whichever attached thread asks. The JavaSide methods wrap their JNI work in a lambda for
 * callJavaStatic, which looks up the method, reports a Java exception as a test failure and clears
 * it. The lambdas delete the local references they make, because tests call them thousands of
 * times from one native frame.
 */
#include "TestJavaVm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr const char* kJavaClass = "com/velmora/gameengine/CommonFunction";

// Set once by a successful start and kept for the rest of the process; env() reads it without
// taking the lock in start.
JavaVM* gVm = nullptr;
// The class path gVm was created with, kept so that a later start can tell whether the running VM
// suits it.
std::string gClassPath;

// Calls a static method of the Java test class; the arguments must match the signature.
template <typename Call> auto callStatic(const char* name, const char* signature, Call call) {
    return callJavaStatic(kJavaClass, name, signature, call);
}

jstring newString(JNIEnv* env, const char* text) {
    return text == nullptr ? nullptr : env->NewStringUTF(text);
}

// Copies the text out before releasing it, because the characters belong to the VM. A null string
// becomes the visible text "(null)", so a test can tell it from an empty one.
std::string toString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return "(null)";
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

void setFlag(const char* name, bool value) {
    callStatic(name, "(Z)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        env->CallStaticVoidMethod(owner, method, static_cast<jboolean>(value));
        return 0;
    });
}

std::string fireFrom(const char* method, const char* native, const char* key, const char* value) {
    return callStatic(method, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                      [&](JNIEnv* env, jclass owner, jmethodID id) {
                          jstring name = newString(env, native);
                          jstring keyText = newString(env, key);
                          jstring valueText = newString(env, value);
                          auto result =
                              static_cast<jstring>(env->CallStaticObjectMethod(owner, id, name, keyText, valueText));
                          // The check comes first because toString makes JNI calls, which must not
                          // run while an exception is pending. The exception stays pending for
                          // callJavaStatic to report, and the caller gets an empty string.
                          std::string text = env->ExceptionCheck() ? std::string() : toString(env, result);
                          // Deleting local references is allowed even with an exception pending,
                          // so this cleanup runs on both paths.
                          for (jobject ref : {jobject(name), jobject(keyText), jobject(valueText), jobject(result)}) {
                              if (ref != nullptr) {
                                  env->DeleteLocalRef(ref);
                              }
                          }
                          return text;
                      });
}

} // namespace

// The first call creates the VM and later calls with the same path get that VM back. The lock
// keeps two threads from both trying to create one. A null result means either another class path,
// which is silent so the test can skip, or a failed creation, which also fails the test.
JavaVM* TestJavaVm::start(const std::string& classPath) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (gVm != nullptr) {
        return gClassPath == classPath ? gVm : nullptr;
    }
    // Must stay alive until JNI_CreateJavaVM returns, since the option only points into this
    // string.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // Checked JNI reports every JNI call made with an exception pending or without the check a call
    // requires; a small serial heap keeps collections quick and complete.
    const char* fixed[] = {"-Xcheck:jni", "-XX:+UseSerialGC", "-Xmx64m", "-Xrs", "-XX:-UsePerfData"};
    std::vector<JavaVMOption> options;
    options.push_back({classPathOption.data(), nullptr});
    for (const char* option : fixed) {
        options.push_back({const_cast<char*>(option), nullptr});
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes creation fail instead of being dropped, so the JNI
    // checks cannot go missing unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // The thread that creates the VM is attached by this call. The env it yields is not kept,
    // because an environment is valid only on its own thread.
    if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        gVm = nullptr;
        ADD_FAILURE() << "JNI_CreateJavaVM failed";
        return nullptr;
    }
    gClassPath = classPath;
    return gVm;
}

// Looks up the environment but does not attach the thread; a detached thread gets a test failure
// and nullptr.
JNIEnv* TestJavaVm::env() {
    void* env = nullptr;
    if (gVm == nullptr || gVm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        ADD_FAILURE() << "this thread has no Java environment";
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

void JavaSide::reset() {
    callJavaStaticVoid(kJavaClass, "reset");
}

void JavaSide::setInstanceMode(InstanceMode mode) {
    callStatic("setInstanceMode", "(I)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        // Java receives the enum's number, so the values of InstanceMode are part of the contract
        // with the Java class.
        env->CallStaticVoidMethod(owner, method, static_cast<jint>(mode));
        return 0;
    });
}

void JavaSide::setThrowing(bool throwing) {
    setFlag("setThrowing", throwing);
}

void JavaSide::setTracking(bool tracking) {
    setFlag("setTracking", tracking);
}

void JavaSide::setBooleanResult(bool value) {
    setFlag("setBooleanResult", value);
}

void JavaSide::setTextResult(const char16_t* text) {
    callStatic("setTextResult", "(Ljava/lang/String;)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        jstring value = nullptr;
        if (text != nullptr) {
            const std::u16string units(text);
            // The length is passed along because NewString takes a count of UTF-16 units and not a
            // terminated string.
            value = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
        }
        env->CallStaticVoidMethod(owner, method, value);
        if (value != nullptr) {
            env->DeleteLocalRef(value);
        }
        return 0;
    });
}

void JavaSide::setLongResult(jlong value) {
    callStatic("setLongResult", "(J)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        env->CallStaticVoidMethod(owner, method, value);
        return 0;
    });
}

std::vector<std::string> JavaSide::takeCalls() {
    return callStatic("takeCalls", "()[Ljava/lang/String;", [](JNIEnv* env, jclass owner, jmethodID method) {
        std::vector<std::string> calls;
        auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(owner, method));
        // Either case gives an empty list, but only the exception also fails the test, once
        // callJavaStatic sees it.
        if (env->ExceptionCheck() || array == nullptr) {
            return calls;
        }
        const jsize count = env->GetArrayLength(array);
        for (jsize i = 0; i < count; ++i) {
            auto call = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            calls.push_back(toString(env, call));
            // Freed inside the loop so that a long list does not pile up one local reference per
            // entry.
            env->DeleteLocalRef(call);
        }
        env->DeleteLocalRef(array);
        return calls;
    });
}

int JavaSide::liveTrackedObjects() {
    return callStatic("liveTrackedObjects", "()I", [](JNIEnv* env, jclass owner, jmethodID method) {
        return static_cast<int>(env->CallStaticIntMethod(owner, method));
    });
}

int JavaSide::trackedObjects() {
    return callStatic("trackedObjects", "()I", [](JNIEnv* env, jclass owner, jmethodID method) {
        return static_cast<int>(env->CallStaticIntMethod(owner, method));
    });
}

bool JavaSide::isThreadAlive(const char* name) {
    return callStatic("isThreadAlive", "(Ljava/lang/String;)Z", [&](JNIEnv* env, jclass owner, jmethodID method) {
        jstring text = newString(env, name);
        const bool alive = env->CallStaticBooleanMethod(owner, method, text) == JNI_TRUE;
        env->DeleteLocalRef(text);
        return alive;
    });
}

void JavaSide::loadLibrary(const char* path) {
    // The variable wins over the argument whenever it is set. The swap happens before the lambda
    // runs, which captures path by reference and so sees the new value.
    if (const char* underTest = std::getenv("KOBARU_LIBRARY_UNDER_TEST")) {
        path = underTest;
    }
    callStatic("loadLibrary", "(Ljava/lang/String;)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        jstring text = newString(env, path);
        env->CallStaticVoidMethod(owner, method, text);
        env->DeleteLocalRef(text);
        return 0;
    });
}

std::string JavaSide::fire(const char* native, const char* key, const char* value) {
    return fireFrom("fire", native, key, value);
}

// Takes the same route as fire and differs only in the Java method it calls.
std::string JavaSide::fireOnOtherThread(const char* native, const char* key, const char* value) {
    return fireFrom("fireOnOtherThread", native, key, value);
}
