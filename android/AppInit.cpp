#include "app/AppStartup.h"

#include "engine/core/HttpClient.h"
#include "engine/net/CurlHttpClient.h"

#include <jni.h>

// Called by the engine's activity once after the library is loaded.
extern "C" JNIEXPORT void kobaru_app_init(JNIEnv* /*env*/) {
    if (auto client = engine::CurlHttpClient::create()) {
        engine::HttpClient::install(std::move(client));
    }
    AppStartup::run();
}
