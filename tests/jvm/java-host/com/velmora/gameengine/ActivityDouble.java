package com.velmora.gameengine;

// The app's activity, wired to the engine as docs/android-host.md tells an app to wire it, around a
// GlSurfaceViewDouble. The test calls these static methods as the platform calls the activity (on the
// test's thread, the "UI thread"); the natives run where the document says.
public final class ActivityDouble {
    private static ActivityDouble current;
    private static ActivityDouble previous;
    private static int activities;
    // The longest single native call the GL thread made since the last reset, in nanoseconds.
    private static volatile long longestNativeCall;

    private final GlSurfaceViewDouble view;
    private final boolean initInSurfaceChanged;
    private final int initWidth;
    private final int initHeight;
    private final String filesDir;
    private final String apkPath;
    private final String languageTag;
    // Written and read on the GL thread only, but read by the test after the view is idle.
    private volatile boolean lastFrameDrawn;
    private volatile int surfaceWidth;
    private volatile int surfaceHeight;

    private ActivityDouble(boolean preserveContext, boolean initInSurfaceChanged, int initWidth, int initHeight,
                           String filesDir, String apkPath, String languageTag) {
        this.initInSurfaceChanged = initInSurfaceChanged;
        this.initWidth = initWidth;
        this.initHeight = initHeight;
        this.filesDir = filesDir;
        this.apkPath = apkPath;
        this.languageTag = languageTag;
        view = new GlSurfaceViewDouble("GLThread " + (++activities), preserveContext, new GlSurfaceViewDouble.Renderer() {
            @Override public void onSurfaceCreated() { timed(NativeHost::nativeSurfaceCreated); }

            @Override public void onSurfaceChanged(int width, int height) {
                if (ActivityDouble.this.initInSurfaceChanged) {
                    init();
                }
                surfaceWidth = width;
                surfaceHeight = height;
                timed(() -> NativeHost.nativeSurfaceChanged(width, height));
            }

            @Override public void onDrawFrame() {
                timed(() -> lastFrameDrawn = NativeHost.nativeDrawFrame());
                if (lastFrameDrawn) {
                    TestEgl.capture(surfaceWidth, surfaceHeight);
                }
            }
        });
    }

    private static void timed(Runnable call) {
        final long start = System.nanoTime();
        call.run();
        final long took = System.nanoTime() - start;
        longestNativeCall = Math.max(longestNativeCall, took);
    }

    // The longest native call of the GL thread's renderer callbacks since the last call, in nanoseconds.
    public static long takeLongestNativeCall() {
        final long longest = longestNativeCall;
        longestNativeCall = 0;
        return longest;
    }

    private void init() {
        NativeHost.nativeInit(initWidth, initHeight, 320, filesDir, apkPath, languageTag);
    }

    // Where the activity calls nativeInit.
    public static final int INIT_QUEUED_IN_ON_CREATE = 0;
    public static final int INIT_IN_ON_SURFACE_CHANGED = 1;
    public static final int INIT_QUEUED_LATER = 2;

    // onCreate: the init frame is the activity's guess at its size.
    public static void create(boolean preserveContext, int initWhere, int initWidth, int initHeight, String filesDir,
                              String apkPath, String languageTag) {
        previous = current;
        current = new ActivityDouble(preserveContext, initWhere == INIT_IN_ON_SURFACE_CHANGED, initWidth, initHeight,
                                     filesDir, apkPath, languageTag);
        if (initWhere == INIT_QUEUED_IN_ON_CREATE) {
            current.view.queueEvent(current::init);
        }
        current.view.awaitIdle();
    }

    // A recreated activity: the old one's view leaves its window after the new one's started.
    public static void detachPrevious() throws InterruptedException {
        previous.view.requestExitAndWait();
        previous = null;
    }

    // For INIT_QUEUED_LATER: init queued once the surface is there.
    public static void initNow() {
        current.view.queueEvent(current::init);
        current.view.awaitIdle();
    }

    // The window's surface appears (after onResume) with its size.
    public static void showSurface(int width, int height) {
        current.view.surfaceCreated();
        current.view.surfaceChanged(width, height);
    }

    public static void resizeSurface(int width, int height) { current.view.surfaceChanged(width, height); }

    public static void hideSurface() {
        current.view.queueEvent(NativeHost::nativeSurfaceLost);
        current.view.surfaceDestroyed();
        current.view.awaitIdle();
    }

    public static void pause() {
        current.view.queueEvent(NativeHost::nativePause);
        current.view.onPause();
        current.view.awaitIdle();
    }

    public static void resume() {
        current.view.onResume();
        current.view.queueEvent(NativeHost::nativeResume);
        current.view.awaitIdle();
    }

    // One requested frame: true when the engine drew it.
    public static boolean drawFrame() {
        return current.view.requestRenderAndWait() > 0 && current.lastFrameDrawn;
    }

    // A tap's start, queued onto the GL thread as the activity's onTouchEvent does it.
    public static void touchBegin(int id, float x, float y) {
        current.view.queueEvent(() -> NativeHost.nativeTouchesBegin(new int[] {id}, new float[] {x}, new float[] {y}));
        current.view.awaitIdle();
    }

    public static void touchEnd(int id, float x, float y) {
        current.view.queueEvent(() -> NativeHost.nativeTouchesEnd(new int[] {id}, new float[] {x}, new float[] {y}));
        current.view.awaitIdle();
    }

    public static void trimMemory(int level) { NativeHost.nativeTrimMemory(level); }

    // onDestroy, then the view leaves the window and its GL thread ends. A finishing activity shuts the
    // engine down here, on the UI thread: an event queued now could be dropped with the GL thread.
    // The shutdown's answer (textures still alive), or -1 when the activity is not finishing.
    public static int destroy(boolean finishing) throws InterruptedException {
        int alive = -1;
        if (finishing) {
            alive = NativeHost.nativeShutdown();
        }
        current.view.requestExitAndWait();
        return alive;
    }
}
