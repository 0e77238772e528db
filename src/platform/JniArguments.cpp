/*
 * Fills the argument array of a Java call, one slot per value in the order given, and deletes the
 * strings it created on destruction, so the array must not be used after that.
 */
#include "platform/JniArguments.h"

JniArguments::~JniArguments() {
    for (const jstring text : texts_) {
        env_->DeleteLocalRef(text);
    }
}

void JniArguments::add(const std::string& text) {
    jvalue value{};
    value.l = JniString::toJava(env_, text);
    if (value.l == nullptr) {
        // The null still takes its slot below, so later arguments keep their positions.
        complete_ = false;
    } else {
        texts_.push_back(static_cast<jstring>(value.l));
    }
    values_.push_back(value);
}

void JniArguments::add(int value) {
    jvalue converted{};
    converted.i = value;
    values_.push_back(converted);
}

void JniArguments::add(bool value) {
    jvalue converted{};
    converted.z = value ? JNI_TRUE : JNI_FALSE;
    values_.push_back(converted);
}

void JniArguments::add(float value) {
    jvalue converted{};
    converted.f = value;
    values_.push_back(converted);
}
