#pragma once

#include <jni.h>

#include <string>

// Texts across JNI: native UTF-8 on our side, Java strings through modified UTF-8 on the other.
class JniString {
public:
    // A new local reference the caller deletes, or nullptr (with the Java error cleared) when the VM
    // cannot make the string.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
    // A null Java string, or one the VM cannot read, is the empty text.
    static std::string toNative(JNIEnv* env, jstring text);
};
