/*
 * Converts texts in both directions by way of ModifiedUtf8, because NewStringUTF and
 * GetStringUTFChars work in that encoding.
 */
#include "platform/JniString.h"

#include "platform/JniCall.h"
#include "platform/ModifiedUtf8.h"

jstring JniString::toJava(JNIEnv* env, const std::string& utf8) {
    const jstring text = env->NewStringUTF(ModifiedUtf8::fromUtf8(utf8).c_str());
    if (JniCall::clearException(env, "NewStringUTF")) {
        return nullptr;
    }
    return text;
}

std::string JniString::toNative(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        JniCall::clearException(env, "GetStringUTFChars");
        return {};
    }
    // The copy must come before the release, which invalidates chars. Stopping at the terminator
    // loses nothing, since U+0000 arrives as C0 80.
    std::string modified(chars);
    env->ReleaseStringUTFChars(text, chars);
    return ModifiedUtf8::toUtf8(modified);
}
