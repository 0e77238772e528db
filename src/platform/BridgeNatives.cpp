/*
 * Binds Java callbacks to C++ functions and carries each call over to the main thread. The load
 * hook stores the VM and then registers three groups of natives; each native wraps its work in
 * catchAll, hands it to onMainThread, and ends in one of CommonFunction's deliver methods. The
 * only state used is held elsewhere, in the VM holder, the queue and the CommonFunction instance.
 */
#include "platform/BridgeNatives.h"

#include "engine/core/CatchAll.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/CommonFunction.h"
#include "platform/JniCall.h"
#include "platform/JniEnvironment.h"
#include "platform/JniString.h"

#include <utility>

namespace {

constexpr const char* kJavaClass = "com/velmora/gameengine/CommonFunction";
constexpr const char* kTag = "BridgeNatives";

// Runs inline on the main thread, so such a call can complete before tasks that other threads
// posted earlier and that still wait in the queue.
void onMainThread(engine::MainThreadQueue::Task task) {
    auto& queue = engine::MainThreadQueue::getInstance();
    if (queue.isMainThread()) {
        task();
    } else {
        queue.post(std::move(task));
    }
}

void JNICALL onCommonCallback(JNIEnv* env, jobject, jstring key, jstring value) {
    engine::catchAll(kTag, "onCommonCallback", [&] {
        // Both strings are copied here, during the call, because env and the jstring references
        // are not valid in a task that runs later on another thread.
        onMainThread([key = JniString::toNative(env, key), value = JniString::toNative(env, value)] {
            CommonFunction::getInstance().deliverCommonCallback(key, value);
        });
    });
}

// Java passes no event argument, so the event is a template parameter: each instantiation is a
// separate function with its own address to register.
template <CommonFunction::AdsEvent event> void JNICALL onAdsInterstitial(JNIEnv*, jobject) {
    engine::catchAll(kTag, "onAdsInterstitial",
                     [] { onMainThread([] { CommonFunction::getInstance().deliverAdsInterstitial(event); }); });
}

template <CommonFunction::AdsEvent event> void JNICALL onAdsVideo(JNIEnv*, jobject) {
    engine::catchAll(kTag, "onAdsVideo",
                     [] { onMainThread([] { CommonFunction::getInstance().deliverAdsVideo(event); }); });
}

template <typename Function> void* native(Function function) {
    return reinterpret_cast<void*>(function);
}

bool registerNatives(const JNINativeMethod* methods, int count) {
    return JniCall::registerNatives(JniEnvironment::current(), kJavaClass, methods, count);
}

} // namespace

jint BridgeNatives::onLoad(JavaVM* vm) {
    JniEnvironment::setJavaVM(vm);
    // Stops at the first group that fails: if the interstitial group fails, the video group is not
    // tried.
    const bool registered = registerCommonCallback() && registerAdsInterstitial() && registerAdsVideo();
    if (!registered) {
        engine::Log::warn(kTag, "the Java side's callbacks stay unbound");
    }
    // Returned even after a failed registration, so the library still loads.
    return JNI_VERSION_1_6;
}

bool BridgeNatives::registerCommonCallback() {
    char signature[] = "(Ljava/lang/String;Ljava/lang/String;)V";
    const JNINativeMethod methods[] = {
        {const_cast<char*>("onCommonCallback"), signature, native(&onCommonCallback)},
    };
    return registerNatives(methods, 1);
}

bool BridgeNatives::registerAdsInterstitial() {
    using Event = CommonFunction::AdsEvent;
    char signature[] = "()V";
    const JNINativeMethod methods[] = {
        {const_cast<char*>("onAdsInterstitialReady"), signature, native(&onAdsInterstitial<Event::Ready>)},
        {const_cast<char*>("onAdsInterstitialStarted"), signature, native(&onAdsInterstitial<Event::Started>)},
        {const_cast<char*>("onAdsInterstitialReward"), signature, native(&onAdsInterstitial<Event::Reward>)},
        {const_cast<char*>("onAdsInterstitialClosed"), signature, native(&onAdsInterstitial<Event::Closed>)},
        {const_cast<char*>("onAdsInterstitialFailed"), signature, native(&onAdsInterstitial<Event::Failed>)},
    };
    // The count must equal the number of rows above, since the array's length is lost when it is
    // passed as a pointer.
    return registerNatives(methods, 5);
}

bool BridgeNatives::registerAdsVideo() {
    using Event = CommonFunction::AdsEvent;
    char signature[] = "()V";
    const JNINativeMethod methods[] = {
        {const_cast<char*>("onAdsVideoReady"), signature, native(&onAdsVideo<Event::Ready>)},
        {const_cast<char*>("onAdsVideoStarted"), signature, native(&onAdsVideo<Event::Started>)},
        {const_cast<char*>("onAdsVideoReward"), signature, native(&onAdsVideo<Event::Reward>)},
        {const_cast<char*>("onAdsVideoClosed"), signature, native(&onAdsVideo<Event::Closed>)},
        {const_cast<char*>("onAdsVideoFailed"), signature, native(&onAdsVideo<Event::Failed>)},
    };
    return registerNatives(methods, 5);
}
