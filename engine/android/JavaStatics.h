#pragma once

#include <jni.h>

#include <string>
#include <unordered_map>

namespace engine {

// The static methods of one Java class that native code calls: the class is held by a global
// reference, methods are looked up once, and a Java exception thrown by a call (or a method that is
// not there) is logged and cleared, never left pending, and the caller's fallback is returned. Calls
// come from threads Java knows (the render thread); elsewhere they do nothing.
class JavaStatics {
public:
    JavaStatics(const char* className, const char* tag) : className_(className), tag_(tag) {}
    ~JavaStatics();
    JavaStatics(const JavaStatics&) = delete;
    JavaStatics& operator=(const JavaStatics&) = delete;

    // False (logged) when the class is not there.
    bool bind(JNIEnv* env);
    bool isBound() const { return class_ != nullptr; }
    jclass javaClass() const { return class_; }

    // The calling thread's environment when the class is bound and the thread is known to Java.
    JNIEnv* environment() const;

    void callVoid(const char* name, const char* signature, const jvalue* arguments);
    bool callBoolean(const char* name, const char* signature, const jvalue* arguments, bool fallback);
    // A null string is the empty text.
    std::string callString(const char* name, const char* signature, const jvalue* arguments);

    static jvalue integer(jint value);
    static jvalue boolean(bool value);
    static jvalue decimal(jfloat value);
    static jvalue wide(jlong value);
    static jvalue object(jobject value);

private:
    jmethodID method(JNIEnv* env, const char* name, const char* signature);
    bool cleared(JNIEnv* env, const char* name) const;

    const char* className_;
    const char* tag_;
    jclass class_ = nullptr;
    std::unordered_map<std::string, jmethodID> methods_;
};

// A Java string made for one call and deleted after it.
class LocalJavaString {
public:
    LocalJavaString(JNIEnv* env, const std::string& utf8);
    ~LocalJavaString();
    LocalJavaString(const LocalJavaString&) = delete;
    LocalJavaString& operator=(const LocalJavaString&) = delete;

    jstring get() const { return value_; }

private:
    JNIEnv* env_;
    jstring value_;
};

} // namespace engine
