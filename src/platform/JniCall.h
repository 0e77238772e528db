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
        const jmethodID method = findMethod(env, target, className, name, signature);
        if (method == nullptr) {
            return;
        }
        const JniArguments arguments(env, args...);
        if (arguments.complete()) {
            env->CallVoidMethodA(target, method, arguments.values());
            clearException(env, name);
        }
    }

    template <typename... Args>
    static bool callBoolean(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature,
                            bool fallback, const Args&... args) {
        const jmethodID method = findMethod(env, target, className, name, signature);
        if (method == nullptr) {
            return fallback;
        }
        const JniArguments arguments(env, args...);
        if (!arguments.complete()) {
            return fallback;
        }
        const jboolean result = env->CallBooleanMethodA(target, method, arguments.values());
        return clearException(env, name) ? fallback : result == JNI_TRUE;
    }

    template <typename... Args>
    static jlong callLong(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature,
                          jlong fallback, const Args&... args) {
        const jmethodID method = findMethod(env, target, className, name, signature);
        if (method == nullptr) {
            return fallback;
        }
        const JniArguments arguments(env, args...);
        if (!arguments.complete()) {
            return fallback;
        }
        const jlong result = env->CallLongMethodA(target, method, arguments.values());
        return clearException(env, name) ? fallback : result;
    }

    // A null result is the empty text.
    template <typename... Args>
    static std::string callString(JNIEnv* env, jobject target, const char* className, const char* name,
                                  const char* signature, const Args&... args) {
        const jmethodID method = findMethod(env, target, className, name, signature);
        if (method == nullptr) {
            return {};
        }
        const JniArguments arguments(env, args...);
        if (!arguments.complete()) {
            return {};
        }
        const JniLocalRef<jstring> result(
            env, static_cast<jstring>(env->CallObjectMethodA(target, method, arguments.values())));
        if (clearException(env, name)) {
            return {};
        }
        return JniString::toNative(env, result.get());
    }
};
