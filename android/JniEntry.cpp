#include <jni.h>

namespace {
JavaVM* gJavaVm = nullptr;
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    gJavaVm = vm;
    return JNI_VERSION_1_6;
}
