/*
 * Passes the VM's library-load call on to AndroidApp, without a first scene.
 */
#include "AndroidApp.h"

#include <jni.h>

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    return AndroidApp::onLoad(vm);
}
