#pragma once

#include <jni.h>

#include <string>

namespace engine {

// Java strings to UTF-8 and back. JNI's own "UTF" functions use modified UTF-8, which writes
// characters beyond the first 65536 (emoji, rare CJK) as two three-byte halves; these do not.
class JniText {
public:
    // Empty for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference; invalid UTF-8 becomes U+FFFD.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
};

} // namespace engine
