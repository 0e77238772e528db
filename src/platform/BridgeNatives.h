#pragma once

#include <jni.h>

// The eleven natives the Java class "com/velmora/gameengine/CommonFunction" calls back: onCommonCallback
// and the five onAdsInterstitial* and five onAdsVideo* events. Each forwards to the target stored in
// CommonFunction on the main thread: at once when Java calls on the main thread, otherwise posted to the
// main-thread queue, which the frame loop drains once per tick. The target is read when the work runs,
// so a target cleared in between is not called.
class BridgeNatives {
public:
    // The library's load hook: keeps the VM and registers all eleven natives, still without targets.
    static jint onLoad(JavaVM* vm);

    // Register one group on the calling thread's environment; false without a Java side.
    static bool registerCommonCallback();
    static bool registerAdsInterstitial();
    static bool registerAdsVideo();
};
