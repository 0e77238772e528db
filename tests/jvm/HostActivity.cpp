/*
 * Plays the activity's part for the tests by calling the static methods of the host's Java class
 * from C++. Each call names a Java method and its JNI signature, and a lambda is handed the
 * environment, class and method id to make the call with the variant that fits the return type.
 * Methods of the same shape go through callVoid, touches or key. No state is kept here, so the
 * order of the lifecycle calls is up to the test.
 */
#include "HostActivity.h"

#include "TestJavaVm.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHostClass = "com/velmora/gameengine/NativeHost";

void callVoid(const char* name) {
    callJavaStaticVoid(kHostClass, name);
}

// One batch of touches becomes three parallel arrays, where index i describes the same pointer in
// each. The points {0, 10, 20} and {1, 30, 40} go over as ids [0, 1], xs [10, 30] and ys [20, 40].
// An empty batch still makes the call, with three arrays of length zero.
void touches(const char* name, const std::vector<HostActivity::Point>& points) {
    callJavaStatic(kHostClass, name, "([I[F[F)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        const auto count = static_cast<jsize>(points.size());
        jintArray ids = env->NewIntArray(count);
        jfloatArray xs = env->NewFloatArray(count);
        jfloatArray ys = env->NewFloatArray(count);
        for (jsize i = 0; i < count; ++i) {
            const jint id = points[static_cast<size_t>(i)].id;
            const jfloat x = points[static_cast<size_t>(i)].x;
            const jfloat y = points[static_cast<size_t>(i)].y;
            env->SetIntArrayRegion(ids, i, 1, &id);
            env->SetFloatArrayRegion(xs, i, 1, &x);
            env->SetFloatArrayRegion(ys, i, 1, &y);
        }
        env->CallStaticVoidMethod(owner, method, ids, xs, ys);
        // The references must last until the Java call is back. Deleting them right after it keeps
        // a long loop of touches from piling up local references.
        env->DeleteLocalRef(ids);
        env->DeleteLocalRef(xs);
        env->DeleteLocalRef(ys);
        return 0;
    });
}

bool key(const char* name, int keyCode) {
    return callJavaStatic(kHostClass, name, "(I)Z", [&](JNIEnv* env, jclass owner, jmethodID method) {
        return env->CallStaticBooleanMethod(owner, method, static_cast<jint>(keyCode)) == JNI_TRUE;
    });
}

} // namespace

bool HostActivity::init(int width, int height, float dpi, const std::string& filesDir, const std::string& apkPath,
                        const std::string& languageTag) {
    // The signature and the argument list must agree in order and type. The call takes C varargs,
    // so the compiler checks neither, and the casts pin each argument to the width the signature
    // states.
    return callJavaStatic(kHostClass, "nativeInit", "(IIFLjava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
                          [&](JNIEnv* env, jclass owner, jmethodID method) {
                              // NewStringUTF reads up to the first zero byte and expects JNI's
                              // modified UTF-8, which is the same as plain text for ASCII paths
                              // and tags.
                              jstring files = env->NewStringUTF(filesDir.c_str());
                              jstring apk = env->NewStringUTF(apkPath.c_str());
                              jstring tag = env->NewStringUTF(languageTag.c_str());
                              const bool ok = env->CallStaticBooleanMethod(
                                                  owner, method, static_cast<jint>(width), static_cast<jint>(height),
                                                  static_cast<jfloat>(dpi), files, apk, tag) == JNI_TRUE;
                              env->DeleteLocalRef(files);
                              env->DeleteLocalRef(apk);
                              env->DeleteLocalRef(tag);
                              return ok;
                          });
}

void HostActivity::surfaceCreated() {
    callVoid("nativeSurfaceCreated");
}

void HostActivity::surfaceChanged(int width, int height) {
    callJavaStatic(kHostClass, "nativeSurfaceChanged", "(II)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        env->CallStaticVoidMethod(owner, method, static_cast<jint>(width), static_cast<jint>(height));
        return 0;
    });
}

void HostActivity::surfaceLost() {
    callVoid("nativeSurfaceLost");
}

bool HostActivity::drawFrame() {
    return callJavaStatic(kHostClass, "nativeDrawFrame", "()Z", [](JNIEnv* env, jclass owner, jmethodID method) {
        return env->CallStaticBooleanMethod(owner, method) == JNI_TRUE;
    });
}

void HostActivity::touchesBegin(const std::vector<Point>& points) {
    touches("nativeTouchesBegin", points);
}

void HostActivity::touchesMove(const std::vector<Point>& points) {
    touches("nativeTouchesMove", points);
}

void HostActivity::touchesEnd(const std::vector<Point>& points) {
    touches("nativeTouchesEnd", points);
}

void HostActivity::touchesCancel(const std::vector<Point>& points) {
    touches("nativeTouchesCancel", points);
}

void HostActivity::touchBeginOnUiThread(const Point& point) {
    callJavaStatic(kHostClass, "touchBeginOnUiThread", "(IFF)V", [&](JNIEnv* env, jclass owner, jmethodID method) {
        // A float passed through varargs is promoted to double, which is how JNI reads an F
        // argument, so x and y need no arrays here.
        env->CallStaticVoidMethod(owner, method, static_cast<jint>(point.id), point.x, point.y);
        return 0;
    });
}

bool HostActivity::keyDown(int keyCode) {
    return key("nativeKeyDown", keyCode);
}

bool HostActivity::keyUp(int keyCode) {
    return key("nativeKeyUp", keyCode);
}

void HostActivity::pause() {
    callVoid("nativePause");
}

void HostActivity::resume() {
    callVoid("nativeResume");
}

int HostActivity::shutdown() {
    return callJavaStatic(kHostClass, "nativeShutdown", "()I", [](JNIEnv* env, jclass owner, jmethodID method) {
        return static_cast<int>(env->CallStaticIntMethod(owner, method));
    });
}
