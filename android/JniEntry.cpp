#include "platform/BridgeNatives.h"

#include <jni.h>

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    return BridgeNatives::onLoad(vm);
}
