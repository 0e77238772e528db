#pragma once

#include "platform/JniString.h"

#include <jni.h>

#include <string>
#include <vector>

// The arguments of one Java call as the jvalue array the A-variants of the JNI calls take. Texts become
// Java strings owned (and deleted) here; the other values keep the exact JNI type of their position.
class JniArguments {
public:
    template <typename... Args> explicit JniArguments(JNIEnv* env, const Args&... args) : env_(env) {
        values_.reserve(sizeof...(Args));
        (add(args), ...);
    }
    ~JniArguments();
    JniArguments(const JniArguments&) = delete;
    JniArguments& operator=(const JniArguments&) = delete;

    // False when a text could not be converted; the call must not go ahead.
    bool complete() const { return complete_; }
    const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }

private:
    void add(const std::string& text);
    void add(int value);
    void add(bool value);
    void add(float value);
    // A C string would otherwise silently become a boolean.
    void add(const char*) = delete;

    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jstring> texts_;
    bool complete_ = true;
};
