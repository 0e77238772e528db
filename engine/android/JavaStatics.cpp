/*
 * Calls the static methods of one Java class by name and signature. bind must succeed first, since
 * environment() gives null until the class is held and a call then does nothing or returns its
 * fallback. A bound call gets the thread's environment, takes the method id from the cache or
 * looks it up, passes its arguments as a jvalue array, and clears a thrown exception before the
 * result is used.
 */
#include "engine/android/JavaStatics.h"

#include "engine/android/HostNatives.h"
#include "engine/android/JniText.h"
#include "engine/core/Log.h"

namespace engine {

JavaStatics::~JavaStatics() {
    if (class_ != nullptr) {
        if (JNIEnv* env = HostNatives::environment()) {
            env->DeleteGlobalRef(class_);
        }
    }
}

bool JavaStatics::bind(JNIEnv* env) {
    if (class_ != nullptr) {
        return true;
    }
    if (env == nullptr) {
        return false;
    }
    jclass found = env->FindClass(className_);
    if (found == nullptr) {
        env->ExceptionClear();
        Log::warn(tag_, "%s is not there", className_);
        return false;
    }
    // FindClass gives a local reference, which is valid only in this thread and until the native
    // call returns; the global one can be kept in class_.
    class_ = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    return class_ != nullptr;
}

JNIEnv* JavaStatics::environment() const {
    return class_ != nullptr ? HostNatives::environment() : nullptr;
}

bool JavaStatics::cleared(JNIEnv* env, const char* name) const {
    if (!env->ExceptionCheck()) {
        return false;
    }
    // The trace is printed first because clearing discards the exception, and most JNI calls are
    // not allowed while one is pending.
    env->ExceptionDescribe();
    env->ExceptionClear();
    Log::error(tag_, "%s.%s threw; ignored", className_, name);
    return true;
}

jmethodID JavaStatics::method(JNIEnv* env, const char* name, const char* signature) {
    // The signature is part of the key because Java overloads share a name: "play(I)V" and
    // "play(F)V" are separate entries.
    const std::string key = std::string(name) + signature;
    if (const auto found = methods_.find(key); found != methods_.end()) {
        return found->second;
    }
    jmethodID id = env->GetStaticMethodID(class_, name, signature);
    if (id == nullptr) {
        env->ExceptionClear();
        Log::error(tag_, "%s has no static %s%s", className_, name, signature);
    }
    // A missing method is remembered as missing, and logged once.
    methods_[key] = id;
    return id;
}

void JavaStatics::callVoid(const char* name, const char* signature, const jvalue* arguments) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        return;
    }
    if (const jmethodID id = method(env, name, signature)) {
        env->CallStaticVoidMethodA(class_, id, arguments);
        cleared(env, name);
    }
}

bool JavaStatics::callBoolean(const char* name, const char* signature, const jvalue* arguments, bool fallback) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        return fallback;
    }
    const jmethodID id = method(env, name, signature);
    if (id == nullptr) {
        return fallback;
    }
    const jboolean result = env->CallStaticBooleanMethodA(class_, id, arguments);
    // After a throw the returned value means nothing, so the exception check decides before result
    // is read.
    return cleared(env, name) ? fallback : result == JNI_TRUE;
}

std::string JavaStatics::callString(const char* name, const char* signature, const jvalue* arguments) {
    JNIEnv* env = environment();
    if (env == nullptr) {
        return {};
    }
    const jmethodID id = method(env, name, signature);
    if (id == nullptr) {
        return {};
    }
    auto text = static_cast<jstring>(env->CallStaticObjectMethodA(class_, id, arguments));
    if (cleared(env, name) || text == nullptr) {
        return {};
    }
    std::string utf8 = JniText::toUtf8(env, text);
    // A thread that stays in native code for long does not get its local references freed by
    // itself, so the string is released here.
    env->DeleteLocalRef(text);
    return utf8;
}

jvalue JavaStatics::integer(jint value) {
    jvalue v;
    v.i = value;
    return v;
}

jvalue JavaStatics::boolean(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    return v;
}

jvalue JavaStatics::decimal(jfloat value) {
    jvalue v;
    v.f = value;
    return v;
}

jvalue JavaStatics::wide(jlong value) {
    jvalue v;
    v.j = value;
    return v;
}

jvalue JavaStatics::object(jobject value) {
    jvalue v;
    v.l = value;
    return v;
}

// A null env leaves value_ null, so the destructor's check of value_ also keeps it from using a
// null env_.
LocalJavaString::LocalJavaString(JNIEnv* env, const std::string& utf8)
    : env_(env), value_(env != nullptr ? JniText::toJava(env, utf8) : nullptr) {}

LocalJavaString::~LocalJavaString() {
    if (value_ != nullptr) {
        env_->DeleteLocalRef(value_);
    }
}

} // namespace engine
