/*
 * Looks up Java classes and methods, calls static methods and registers natives, turning each Java
 * failure into a log line and a null or false result. Failed lookups go through lookupFailed,
 * which logs a given lookup once, whereas exceptions thrown by calls go through clearException and
 * are logged every time. Both clear the exception before describing it, because the description
 * itself has to call into Java.
 */
#include "platform/JniCall.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <mutex>
#include <set>

namespace {

constexpr const char* kTag = "JniCall";

// What the exception says about itself; a Throwable that fails even that is described by "?".
std::string describe(JNIEnv* env, jthrowable error) {
    if (error == nullptr) {
        return "?";
    }
    // The caller must have cleared the exception already, since JNI allows hardly any calls while
    // one is pending. The throwable stays usable through its local reference.
    const JniLocalRef<jclass> errorClass(env, env->GetObjectClass(error));
    const jmethodID toString = env->GetMethodID(errorClass.get(), "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "?";
    }
    const JniLocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethodA(error, toString, nullptr)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "?";
    }
    return JniString::toNative(env, text.get());
}

// A missing class or method stays missing; one line per lookup is enough even when a caller asks
// every frame.
void warnOnce(const std::string& lookup, const std::string& cause) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    // The registered callback empties the set, after which each missing lookup can be logged once
    // more. It takes the same mutex because lookups may be running on other threads.
    static const engine::ProcessState::Registration registration("JniCall missing lookups",
                                                                 engine::ResetRegistry::Level::Application, [] {
                                                                     std::lock_guard<std::mutex> lock(mutex);
                                                                     reported.clear();
                                                                 });
    {
        // The lock covers just the set and is released before logging. insert reports false for a
        // lookup already seen, which ends the function.
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(lookup).second) {
            return;
        }
    }
    engine::Log::warn(kTag, "%s unavailable: %s", lookup.c_str(), cause.c_str());
}

// Clears a pending exception of a failed lookup; true when the lookup failed.
bool lookupFailed(JNIEnv* env, bool missing, const std::string& lookup) {
    // The exception is tested before the missing flag because a failed JNI lookup normally returns
    // null and throws as well; its text says more than "not found", and it must be cleared in
    // either case.
    if (env->ExceptionCheck()) {
        const JniLocalRef<jthrowable> error(env, env->ExceptionOccurred());
        env->ExceptionClear();
        warnOnce(lookup, describe(env, error.get()));
        return true;
    }
    if (missing) {
        warnOnce(lookup, "not found");
    }
    return missing;
}

} // namespace

bool JniCall::clearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    const JniLocalRef<jthrowable> error(env, env->ExceptionOccurred());
    env->ExceptionClear();
    engine::Log::warn(kTag, "Java exception in %s: %s", during, describe(env, error.get()).c_str());
    return true;
}

jclass JniCall::findClass(JNIEnv* env, const char* className) {
    if (env == nullptr) {
        return nullptr;
    }
    const jclass found = env->FindClass(className);
    return lookupFailed(env, found == nullptr, std::string("class ") + className) ? nullptr : found;
}

jobject JniCall::callStaticObject(JNIEnv* env, const char* className, const char* name, const char* signature) {
    // A null env needs no check here: findClass answers it with null, and an empty JniLocalRef
    // does not touch env when destroyed.
    const JniLocalRef<jclass> owner(env, findClass(env, className));
    if (!owner) {
        return nullptr;
    }
    const jmethodID method = env->GetStaticMethodID(owner.get(), name, signature);
    if (lookupFailed(env, method == nullptr, std::string("static ") + name + signature)) {
        return nullptr;
    }
    const jobject result = env->CallStaticObjectMethodA(owner.get(), method, nullptr);
    // A result is meaningless once Java has thrown, so it is dropped rather than returned.
    if (clearException(env, name)) {
        return nullptr;
    }
    return result;
}

jmethodID JniCall::findMethod(JNIEnv* env, jobject target, const char* className, const char* name,
                              const char* signature) {
    if (env == nullptr || target == nullptr) {
        return nullptr;
    }
    const JniLocalRef<jclass> owner(env, findClass(env, className));
    if (!owner) {
        return nullptr;
    }
    // The method ID outlives the class reference deleted on return. It stays valid until the class
    // is unloaded, which a live target of that class prevents.
    const jmethodID method = env->GetMethodID(owner.get(), name, signature);
    return lookupFailed(env, method == nullptr, std::string(name) + signature) ? nullptr : method;
}

bool JniCall::registerNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count) {
    const JniLocalRef<jclass> owner(env, findClass(env, className));
    if (!owner) {
        return false;
    }
    const jint result = env->RegisterNatives(owner.get(), methods, count);
    // clearException stands first so that it runs whatever the result code is; with the operands
    // swapped, an error code would skip it and leave the exception pending.
    if (clearException(env, "RegisterNatives") || result != JNI_OK) {
        engine::Log::warn(kTag, "could not register %d natives on %s", count, className);
        return false;
    }
    return true;
}
