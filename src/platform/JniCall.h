#pragma once

#include "platform/JniArguments.h"
#include "platform/JniLocalRef.h"
#include "platform/JniString.h"

#include <jni.h>

#include <string>

// Calls into Java that never leave a Java exception pending: after every lookup and every call a
// pending exception is logged and cleared and the caller's fallback is returned, because the next JNI
// call with an exception pending would abort the process. A null environment or target gives the
// fallback without touching JNI.
class JniCall {
public:
    // Logs and clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* during);

    // A local reference the caller owns, or nullptr.
    static jclass findClass(JNIEnv* env, const char* className);
    // The result of a static method taking no arguments, as a local reference the caller owns.
    static jobject callStaticObject(JNIEnv* env, const char* className, const char* name, const char* signature);
    // Instance method of className, or nullptr. The class reference it needs is deleted before it returns.
    static jmethodID findMethod(JNIEnv* env, jobject target, const char* className, const char* name,
                                const char* signature);
    // Binds natives to className; registering a name again replaces the earlier binding.
    static bool registerNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count);

    template <typename... Args>
    static void callVoid(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature,
                         const Args&... args) {
        invoke(
            env, target, className, name, signature,
            [&](jmethodID method, const jvalue* values) { env->CallVoidMethodA(target, method, values); }, args...);
    }

    template <typename... Args>
    static bool callBoolean(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature,
                            bool fallback, const Args&... args) {
        jboolean result = JNI_FALSE;
        const bool called = invoke(
            env, target, className, name, signature,
            [&](jmethodID method, const jvalue* values) { result = env->CallBooleanMethodA(target, method, values); },
            args...);
        return called ? result == JNI_TRUE : fallback;
    }

    template <typename... Args>
    static jlong callLong(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature,
                          jlong fallback, const Args&... args) {
        jlong result = 0;
        const bool called = invoke(
            env, target, className, name, signature,
            [&](jmethodID method, const jvalue* values) { result = env->CallLongMethodA(target, method, values); },
            args...);
        return called ? result : fallback;
    }

    // A null result is the empty text.
    template <typename... Args>
    static std::string callString(JNIEnv* env, jobject target, const char* className, const char* name,
                                  const char* signature, const Args&... args) {
        jstring text = nullptr;
        const bool called = invoke(
            env, target, className, name, signature,
            [&](jmethodID method, const jvalue* values) {
                text = static_cast<jstring>(env->CallObjectMethodA(target, method, values));
            },
            args...);
        const JniLocalRef<jstring> result(env, text);
        return called ? JniString::toNative(env, result.get()) : std::string();
    }

private:
    // Finds the method, converts the arguments and runs call(method, values); false when the method or
    // an argument could not be made or the call threw.
    template <typename Call, typename... Args>
    static bool invoke(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature,
                       const Call& call, const Args&... args) {
        const jmethodID method = findMethod(env, target, className, name, signature);
        if (method == nullptr) {
            return false;
        }
        const JniArguments arguments(env, args...);
        if (!arguments.complete()) {
            return false;
        }
        call(method, arguments.values());
        return !clearException(env, name);
    }
};
