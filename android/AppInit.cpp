#include "app/AppStartup.h"

#include <jni.h>

// Called by the engine's activity once after the library is loaded.
extern "C" JNIEXPORT void kobaru_app_init(JNIEnv* /*env*/) {
    AppStartup::run();
}
