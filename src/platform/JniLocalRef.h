#pragma once

#include <jni.h>

// Owns one JNI local reference and deletes it on scope exit. Local references made on a thread that
// was attached from native code are only freed on detach, so every one the bridge makes is owned here.
template <typename Ref> class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, Ref ref) : env_(env), ref_(ref) {}
    ~JniLocalRef() {
        if (ref_ != nullptr) {
            env_->DeleteLocalRef(ref_);
        }
    }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;

    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    Ref ref_;
};
