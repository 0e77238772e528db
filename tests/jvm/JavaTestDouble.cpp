/*
 * Drives the static methods of one named Java class from C++ tests. The calls go through
 * callJavaStatic, which finds the class and method from the current thread and turns a Java
 * exception into a test failure. The overload picks the JNI signature, so the Java method must
 * take exactly that argument type.
 */
#include "JavaTestDouble.h"

#include "TestJavaVm.h"

#include <gtest/gtest.h>

template <typename Call> void JavaTestDouble::callStatic(const char* name, const char* signature, Call call) const {
    callJavaStatic(className_, name, signature, call);
}

void JavaTestDouble::call(const char* method) const {
    callJavaStaticVoid(className_, method);
}

void JavaTestDouble::call(const char* method, bool value) const {
    callStatic(method, "(Z)V", [value](JNIEnv* env, jclass owner, jmethodID m) {
        env->CallStaticVoidMethod(owner, m, static_cast<jboolean>(value));
    });
}

void JavaTestDouble::call(const char* method, int value) const {
    callStatic(method, "(I)V", [value](JNIEnv* env, jclass owner, jmethodID m) {
        env->CallStaticVoidMethod(owner, m, static_cast<jint>(value));
    });
}

std::vector<std::string> JavaTestDouble::takeCalls() const {
    std::vector<std::string> calls;
    callStatic("takeCalls", "()[Ljava/lang/String;", [&](JNIEnv* env, jclass owner, jmethodID m) {
        auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(owner, m));
        // Leaves the exception pending for callJavaStatic to report and clear. Reading the array
        // first would make JNI calls that are not allowed in that state.
        if (env->ExceptionCheck()) {
            return;
        }
        for (jsize i = 0; array != nullptr && i < env->GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            const char* chars = env->GetStringUTFChars(text, nullptr);
            calls.emplace_back(chars);
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(array);
    });
    return calls;
}
