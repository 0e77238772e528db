#include "AndroidApp.h"

#include "engine/core/HttpClient.h"
#include "engine/net/CertificateStore.h"
#include "engine/net/CurlHttpClient.h"

#include <jni.h>

// The native start-up hook: the engine's host calls it once its init has set the files folder, the
// assets and the language, before the first surface launches the delegate it creates.
extern "C" JNIEXPORT void kobaru_app_init(JNIEnv* /*env*/) {
    engine::CurlHttpClient::Limits limits;
#ifdef __ANDROID__
    // The phone's trusted authorities; libcurl's built-in paths are a desktop's.
    limits.certificateAuthorities = engine::CertificateStore::readFirst(engine::CertificateStore::androidFolders());
#endif
    if (auto client = engine::CurlHttpClient::create(limits)) {
        engine::HttpClient::install(std::move(client));
    }
    AndroidApp::start({});
}
