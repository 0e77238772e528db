package com.velmora.gameengine;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/**
 * Plays the app's Java side for the bridge tests. Every method records its call as
 * name(arguments) and answers what the test set; on request the singleton is null, the
 * getter or every method throws, texts come back null, and fresh objects are tracked with
 * weak references so that a test can tell whether native code still holds them.
 */
public class CommonFunction {
    public static final int INSTANCE_SINGLETON = 0;
    public static final int INSTANCE_NULL = 1;
    public static final int INSTANCE_THROWS = 2;
    public static final int INSTANCE_FRESH = 3;

    private static final CommonFunction SINGLETON = new CommonFunction();
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<Object>> probes = new ArrayList<>();

    private static int instanceMode = INSTANCE_SINGLETON;
    private static boolean throwing = false;
    private static boolean tracking = false;
    private static String textResult = "text";
    private static boolean booleanResult = true;
    private static long longResult = 0;

    // ---- set-up and inspection, called by the test harness ----

    public static synchronized void reset() {
        calls.clear();
        probes.clear();
        instanceMode = INSTANCE_SINGLETON;
        throwing = false;
        tracking = false;
        textResult = "text";
        booleanResult = true;
        longResult = 0;
    }

    public static synchronized void setInstanceMode(int mode) { instanceMode = mode; }
    public static synchronized void setThrowing(boolean value) { throwing = value; }
    public static synchronized void setTracking(boolean value) { tracking = value; }
    public static synchronized void setTextResult(String value) { textResult = value; }
    public static synchronized void setBooleanResult(boolean value) { booleanResult = value; }
    public static synchronized void setLongResult(long value) { longResult = value; }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** Tracked objects that a full collection cannot free: each one is held by someone. */
    public static int liveTrackedObjects() {
        for (int i = 0; i < 3; ++i) {
            System.gc();
        }
        synchronized (CommonFunction.class) {
            int live = 0;
            for (WeakReference<Object> probe : probes) {
                if (probe.get() != null) {
                    ++live;
                }
            }
            return live;
        }
    }

    public static synchronized int trackedObjects() { return probes.size(); }

    public static boolean isThreadAlive(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) {
                return true;
            }
        }
        return false;
    }

    // ---- the natives the library registers, and ways to call them ----

    /** Loads the app's native library as the app does, which runs its load hook. */
    public static void loadLibrary(String path) { System.load(path); }

    public static native void onCommonCallback(String key, String value);
    public static native void onAdsInterstitialReady();
    public static native void onAdsInterstitialStarted();
    public static native void onAdsInterstitialReward();
    public static native void onAdsInterstitialClosed();
    public static native void onAdsInterstitialFailed();
    public static native void onAdsVideoReady();
    public static native void onAdsVideoStarted();
    public static native void onAdsVideoReward();
    public static native void onAdsVideoClosed();
    public static native void onAdsVideoFailed();

    /** Calls one native: "ok", or "unbound" when the library has not registered it. */
    public static String fire(String name, String key, String value) {
        // The texts handed to the native side are probed too: a reference it kept would hold them.
        track(key);
        track(value);
        try {
            switch (name) {
            case "onCommonCallback": onCommonCallback(key, value); break;
            case "onAdsInterstitialReady": onAdsInterstitialReady(); break;
            case "onAdsInterstitialStarted": onAdsInterstitialStarted(); break;
            case "onAdsInterstitialReward": onAdsInterstitialReward(); break;
            case "onAdsInterstitialClosed": onAdsInterstitialClosed(); break;
            case "onAdsInterstitialFailed": onAdsInterstitialFailed(); break;
            case "onAdsVideoReady": onAdsVideoReady(); break;
            case "onAdsVideoStarted": onAdsVideoStarted(); break;
            case "onAdsVideoReward": onAdsVideoReward(); break;
            case "onAdsVideoClosed": onAdsVideoClosed(); break;
            case "onAdsVideoFailed": onAdsVideoFailed(); break;
            default: return "unknown native " + name;
            }
            return "ok";
        } catch (UnsatisfiedLinkError e) {
            return "unbound";
        }
    }

    /** As fire, from a Java thread of its own, as an SDK callback would arrive. */
    public static String fireOnOtherThread(String name, String key, String value) throws InterruptedException {
        String[] result = new String[1];
        Thread thread = new Thread(() -> result[0] = fire(name, key, value), "sdk-callback");
        thread.start();
        thread.join();
        return result[0];
    }

    // ---- the method table ----

    public static CommonFunction getInstance() {
        int mode;
        synchronized (CommonFunction.class) {
            mode = instanceMode;
        }
        switch (mode) {
        case INSTANCE_NULL: return null;
        case INSTANCE_THROWS: throw new IllegalStateException("no activity yet");
        case INSTANCE_FRESH: return track(new CommonFunction());
        default: return SINGLETON;
        }
    }

    public String getPackageName() { return text("getPackageName"); }
    public String getPackageVersion() { return text("getPackageVersion"); }
    public String getOSVersion() { return text("getOSVersion"); }
    public String getModelName() { return text("getModelName"); }
    public long getCurrentTime() { record("getCurrentTime"); return longResult; }
    public boolean isAppInstalled(String packageName) { return bool("isAppInstalled", packageName); }
    public boolean isTablet() { return bool("isTablet"); }
    public void initLoadingIndicator() { record("initLoadingIndicator"); }
    public void showLoadingIndicator(String message) { record("showLoadingIndicator", message); }
    public void hideLoadingIndicator() { record("hideLoadingIndicator"); }
    public boolean isGoogleApiAvailable() { return bool("isGoogleApiAvailable"); }
    public boolean isChinaRelease() { return bool("isChinaRelease"); }
    public boolean checkNotificationsPermission() { return bool("checkNotificationsPermission"); }
    public boolean registerNotifications() { return bool("registerNotifications"); }
    public void unregisterNotifications() { record("unregisterNotifications"); }
    public void scheduleNotification(String message, String identifier, int delay, int second, boolean repeat, int interval) {
        record("scheduleNotification", message, identifier, delay, second, repeat, interval);
    }
    public boolean isNotificationScheduled(String identifier) { return bool("isNotificationScheduled", identifier); }
    public String getScheduledNotifications() { return text("getScheduledNotifications"); }
    public void cancelNotification(String identifier) { record("cancelNotification", identifier); }
    public void cancelAllNotifications() { record("cancelAllNotifications"); }
    public void initGameShare() { record("initGameShare"); }
    public void setGameShareInfo(String title, String text, String url, String image) {
        record("setGameShareInfo", title, text, url, image);
    }
    public void showGameShare() { record("showGameShare"); }
    public void showGameShareMail(String recipient) { record("showGameShareMail", recipient); }
    public void showGameShareTwitter() { record("showGameShareTwitter"); }
    public void showGameShareFacebook() { record("showGameShareFacebook"); }
    public void showGameShareLine() { record("showGameShareLine"); }
    public void showGameShareInstagram() { record("showGameShareInstagram"); }
    public void showGameShareWeibo() { record("showGameShareWeibo"); }
    public void pauseAdsLoading() { record("pauseAdsLoading"); }
    public void resumeAdsLoading() { record("resumeAdsLoading"); }
    public void initAmazon(String key, boolean testing) { record("initAmazon", key, testing); }
    public void showAmazon() { record("showAmazon"); }
    public void hideAmazon() { record("hideAmazon"); }
    public void showAmazonDialog() { record("showAmazonDialog"); }
    public void showDialogAds(String title, String message, String negative, String positive, String url) {
        record("showDialogAds", title, message, negative, positive, url);
    }
    public void initAdmob(String appId) { record("initAdmob", appId); }
    public void createAdmobBanner(int id, String unit, float x, float y, float w, float h, float vw, float vh,
                                  float fw, float fh, boolean flag) {
        record("createAdmobBanner", id, unit, x, y, w, h, vw, vh, fw, fh, flag);
    }
    public void showAdmobBanner(int id) { record("showAdmobBanner", id); }
    public void hideAdmobBanner(int id) { record("hideAdmobBanner", id); }
    public void createAdmobInterstitial(String unit, boolean flag) { record("createAdmobInterstitial", unit, flag); }
    public void showAdmobInterstitial(String unit, boolean forced) { record("showAdmobInterstitial", unit, forced); }
    public void createAdmobVideo(String unit) { record("createAdmobVideo", unit); }
    public boolean isAdmobVideoReady() { return bool("isAdmobVideoReady"); }
    public void showAdmobVideo() { record("showAdmobVideo"); }
    public void initAdGeneration() { record("initAdGeneration"); }
    public void createAdGenerationBanner(int id, String location, float x, float y, float w, float h, float vw,
                                         float vh, float fw, float fh, boolean flag) {
        record("createAdGenerationBanner", id, location, x, y, w, h, vw, vh, fw, fh, flag);
    }
    public void showAdGenerationBanner(int id) { record("showAdGenerationBanner", id); }
    public void hideAdGenerationBanner(int id) { record("hideAdGenerationBanner", id); }
    public void initYomob(String appId) { record("initYomob", appId); }
    public void createYomobVideo(String scene) { record("createYomobVideo", scene); }
    public boolean isYomobVideoReady() { return bool("isYomobVideoReady"); }
    public void showYomobVideo() { record("showYomobVideo"); }
    public void showYomobTestView() { record("showYomobTestView"); }
    public void initAID(String media) { record("initAID", media); }
    public void startAIDLoading() { record("startAIDLoading"); }
    public void stopAIDLoading() { record("stopAIDLoading"); }
    public void showAIDDialog() { record("showAIDDialog"); }
    public void initNend() { record("initNend"); }
    public void createNendInterstitial(String key, String spot) { record("createNendInterstitial", key, spot); }
    public void showNendInterstitial() { record("showNendInterstitial"); }
    public void createNendInterstitialVideo(String key, String spot, String user, String fallback, boolean flag) {
        record("createNendInterstitialVideo", key, spot, user, fallback, flag);
    }
    public void showNendInterstitialVideo(String spot, boolean forced) { record("showNendInterstitialVideo", spot, forced); }
    public void createNendFullBoard(String key, String spot, boolean flag) { record("createNendFullBoard", key, spot, flag); }
    public void showNendFullBoard(String spot, boolean forced) { record("showNendFullBoard", spot, forced); }
    public void initImobile(String publisher, String media) { record("initImobile", publisher, media); }
    public void createImobile(String spot, boolean flag) { record("createImobile", spot, flag); }
    public void showImobile(String spot, boolean forced) { record("showImobile", spot, forced); }
    public void initAdfurikun() { record("initAdfurikun"); }
    public void createAdfurikunInterstitial(String app, boolean flag) { record("createAdfurikunInterstitial", app, flag); }
    public void showAdfurikunInterstitial(String app, boolean forced) { record("showAdfurikunInterstitial", app, forced); }
    public void createAdfurikunVideo(String app) { record("createAdfurikunVideo", app); }
    public boolean isAdfurikunVideoReady() { return bool("isAdfurikunVideoReady"); }
    public void showAdfurikunVideo() { record("showAdfurikunVideo"); }
    public void createAdfurikunNativeVideo(String app, float x, float y, float w, float h, float vw, float vh,
                                           float fw, float fh) {
        record("createAdfurikunNativeVideo", app, x, y, w, h, vw, vh, fw, fh);
    }
    public void showAdfurikunNativeVideo() { record("showAdfurikunNativeVideo"); }
    public void hideAdfurikunNativeVideo() { record("hideAdfurikunNativeVideo"); }
    public void initWebView() { record("initWebView"); }
    public void hideWebView() { record("hideWebView"); }
    public boolean isWebViewVisible() { return bool("isWebViewVisible"); }
    public void openUrl(String url, boolean inApp) { record("openUrl", url, inApp); }
    public void preLoadUrl(String url) { record("preLoadUrl", url); }
    public boolean isUrlPreLoaded() { return bool("isUrlPreLoaded"); }
    public void showPreLoadedUrl() { record("showPreLoadedUrl"); }

    // ---- recording ----

    private static synchronized <T> T track(T object) {
        if (tracking) {
            probes.add(new WeakReference<>(object));
        }
        return object;
    }

    private static synchronized void record(String name, Object... arguments) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) {
                line.append(',');
            }
            Object argument = arguments[i];
            if (argument instanceof String) {
                track(argument);
                line.append('"').append(escaped((String) argument)).append('"');
            } else {
                line.append(argument);
            }
        }
        calls.add(line.append(')').toString());
        if (throwing) {
            throw new RuntimeException(name + " throws on request");
        }
    }

    /** Non-ASCII characters as \\uXXXX, so a test sees exactly which UTF-16 units arrived. */
    private static String escaped(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        return out.toString();
    }

    private static String text(String name) {
        record(name);
        String result;
        synchronized (CommonFunction.class) {
            result = textResult;
        }
        // A new object per call, so a held reference to one result is visible to the weak probes.
        return result == null ? null : track(new String(result));
    }

    private static boolean bool(String name, Object... arguments) {
        record(name, arguments);
        synchronized (CommonFunction.class) {
            return booleanResult;
        }
    }
}
