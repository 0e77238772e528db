#include "AndroidApp.h"

#include "engine/core/HttpClient.h"
#include "engine/net/CurlHttpClient.h"

#include <jni.h>

// The native start-up hook: the engine's host calls it once its init has set the files folder, the
// assets and the language, before the first surface launches the delegate it creates.
extern "C" JNIEXPORT void kobaru_app_init(JNIEnv* /*env*/) {
    if (auto client = engine::CurlHttpClient::create()) {
        engine::HttpClient::install(std::move(client));
    }
    AndroidApp::start({});
}
