/*
 * Turns calls from the app's Java host class into calls on the single AndroidHost. Each native
 * copies its Java arguments into C++ values, calls the host inside catchAll and converts any
 * result back to a JNI type. onLoad has to come first: it stores the VM, hands over the hooks and
 * registers the table through which Java reaches these file-local functions. Callers elsewhere get
 * their thread's JNIEnv from the same stored VM.
 */
#include "engine/android/HostNatives.h"

#include "engine/android/JavaAudioEngine.h"
#include "engine/android/JniText.h"
#include "engine/core/CatchAll.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "HostNatives";

// Written by onLoad and not cleared afterwards; environment() answers null while it is still null.
JavaVM* gVm = nullptr;

AndroidHost& host() {
    return AndroidHost::getInstance();
}

jboolean JNICALL nativeInit(JNIEnv* env, jclass, jint width, jint height, jfloat dpi, jstring filesDir, jstring apkPath,
                            jstring languageTag) {
    // A C++ exception must not unwind through a JNI frame into Java, so the whole body, string
    // conversions included, runs inside catchAll, with JNI_FALSE as the fallback answer.
    return catchAll(kTag, "nativeInit", JNI_FALSE, [&] {
        HostConfig config;
        config.frameWidth = width;
        config.frameHeight = height;
        config.dpi = dpi;
        config.filesDir = JniText::toUtf8(env, filesDir);
        config.apkPath = JniText::toUtf8(env, apkPath);
        config.languageTag = JniText::toUtf8(env, languageTag);
        return host().init(config) ? JNI_TRUE : JNI_FALSE;
    });
}

void JNICALL nativeSurfaceCreated(JNIEnv*, jclass) {
    catchAll(kTag, "nativeSurfaceCreated", [] { host().surfaceCreated(); });
}

void JNICALL nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    catchAll(kTag, "nativeSurfaceChanged", [=] { host().surfaceChanged(width, height); });
}

void JNICALL nativeSurfaceLost(JNIEnv*, jclass) {
    catchAll(kTag, "nativeSurfaceLost", [] { host().surfaceLost(); });
}

jboolean JNICALL nativeDrawFrame(JNIEnv*, jclass) {
    return catchAll(kTag, "nativeDrawFrame", JNI_FALSE, [] { return host().drawFrame() ? JNI_TRUE : JNI_FALSE; });
}

// Parallel arrays of pointer ids and positions; extra entries of the longer arrays are ignored.
std::vector<AndroidHost::TouchPoint> pointsOf(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // A missing array gives an empty list; the host's touches() is still called with it.
    if (ids == nullptr || xs == nullptr || ys == nullptr) {
        return {};
    }
    // The shortest array bounds all three copies, because a region reaching past an array's end
    // raises a Java exception. With 3 ids, 2 xs and 3 ys, count is 2 and the third id is dropped.
    const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count));
    std::vector<jfloat> yValues(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<AndroidHost::TouchPoint> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].id = idValues[i];
        points[i].pixels = {xValues[i], yValues[i]};
    }
    return points;
}

// A JNI native receives no user data that could carry the phase, so it is a template parameter:
// each of the four Java touch methods is bound to its own instantiation of this one body.
template <AndroidHost::TouchPhase phase>
void JNICALL nativeTouches(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    catchAll(kTag, "nativeTouches", [&] { host().touches(phase, pointsOf(env, ids, xs, ys)); });
}

jboolean JNICALL nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    return catchAll(kTag, "nativeKeyDown", JNI_FALSE, [=] { return host().keyDown(keyCode) ? JNI_TRUE : JNI_FALSE; });
}

jboolean JNICALL nativeKeyUp(JNIEnv*, jclass, jint keyCode) {
    return catchAll(kTag, "nativeKeyUp", JNI_FALSE, [=] { return host().keyUp(keyCode) ? JNI_TRUE : JNI_FALSE; });
}

void JNICALL nativePause(JNIEnv*, jclass) {
    catchAll(kTag, "nativePause", [] { host().pause(); });
}

void JNICALL nativeResume(JNIEnv*, jclass) {
    catchAll(kTag, "nativeResume", [] { host().resume(); });
}

// The level has to stay in the parameter list, since the registered signature is (I)V.
void JNICALL nativeTrimMemory(JNIEnv*, jclass, jint /*level*/) {
    catchAll(kTag, "nativeTrimMemory", [] { host().trimMemory(); });
}

jint JNICALL nativeShutdown(JNIEnv*, jclass) {
    return catchAll(kTag, "nativeShutdown", jint{0}, [] { return static_cast<jint>(host().shutdown()); });
}

// JNINativeMethod holds its function as void*, while the natives differ in type; deducing the type
// here keeps the cast in one place.
template <typename Function> void* native(Function function) {
    return reinterpret_cast<void*>(function);
}

} // namespace

// The VM is stored before environment() is called, which reads it. The hooks are handed over
// before any step that can fail, so the host has them even when this returns false.
bool HostNatives::onLoad(JavaVM* vm, AndroidHost::AppHooks hooks) {
    gVm = vm;
    AndroidHost::getInstance().setAppHooks(std::move(hooks));
    JNIEnv* env = environment();
    if (env == nullptr) {
        Log::error(kTag, "no Java environment on the loading thread");
        return false;
    }
    jclass owner = env->FindClass(kJavaClass);
    if (owner == nullptr) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        Log::warn(kTag, "%s is not there: the host's natives stay unbound", kJavaClass);
        return false;
    }
    using Phase = AndroidHost::TouchPhase;
    // Three arrays (int, float, float) and no result, shared by the four touch rows. It is a
    // writable array because some jni.h versions declare these fields as plain char*, which is
    // also why the other rows use const_cast.
    char touchSignature[] = "([I[F[F)V";
    // Name and signature must match the Java declaration exactly, and the signature must match the
    // C++ parameters after JNIEnv and jclass: (II)V stands for nativeSurfaceChanged's width and
    // height. One row without a Java counterpart makes the registration fail.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeInit"),
         const_cast<char*>("(IIFLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"), native(&nativeInit)},
        {const_cast<char*>("nativeSurfaceCreated"), const_cast<char*>("()V"), native(&nativeSurfaceCreated)},
        {const_cast<char*>("nativeSurfaceChanged"), const_cast<char*>("(II)V"), native(&nativeSurfaceChanged)},
        {const_cast<char*>("nativeSurfaceLost"), const_cast<char*>("()V"), native(&nativeSurfaceLost)},
        {const_cast<char*>("nativeDrawFrame"), const_cast<char*>("()Z"), native(&nativeDrawFrame)},
        {const_cast<char*>("nativeTouchesBegin"), touchSignature, native(&nativeTouches<Phase::Began>)},
        {const_cast<char*>("nativeTouchesMove"), touchSignature, native(&nativeTouches<Phase::Moved>)},
        {const_cast<char*>("nativeTouchesEnd"), touchSignature, native(&nativeTouches<Phase::Ended>)},
        {const_cast<char*>("nativeTouchesCancel"), touchSignature, native(&nativeTouches<Phase::Cancelled>)},
        {const_cast<char*>("nativeKeyDown"), const_cast<char*>("(I)Z"), native(&nativeKeyDown)},
        {const_cast<char*>("nativeKeyUp"), const_cast<char*>("(I)Z"), native(&nativeKeyUp)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), native(&nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), native(&nativeResume)},
        {const_cast<char*>("nativeTrimMemory"), const_cast<char*>("(I)V"), native(&nativeTrimMemory)},
        {const_cast<char*>("nativeShutdown"), const_cast<char*>("()I"), native(&nativeShutdown)},
    };
    const bool bound =
        env->RegisterNatives(owner, methods, static_cast<jint>(sizeof methods / sizeof methods[0])) == JNI_OK;
    if (!bound) {
        env->ExceptionClear();
        Log::error(kTag, "%s lacks a native of the host's contract", kJavaClass);
    }
    env->DeleteLocalRef(owner);
    // The audio result is left out of the return value: without the audio class the host still
    // runs, only silent.
    JavaAudioEngine::bindNatives(env);
    return bound;
}

JavaVM* HostNatives::javaVm() {
    return gVm;
}

JNIEnv* HostNatives::environment() {
    if (gVm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    // GetEnv does not attach the thread; for one the VM does not know it returns an error code,
    // which becomes null here.
    return gVm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

} // namespace engine
