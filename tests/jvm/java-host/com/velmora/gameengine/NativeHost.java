package com.velmora.gameengine;

// The host's natives as the app's activity sees them. The tests call them as the activity's render
// thread would; the app library binds them when it loads.
public final class NativeHost {
    private NativeHost() {}

    public static native boolean nativeInit(int width, int height, float dpi, String filesDir, String apkPath,
                                            String languageTag);
    public static native void nativeSurfaceCreated();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeSurfaceLost();
    public static native boolean nativeDrawFrame();
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyDown(int keyCode);
    public static native boolean nativeKeyUp(int keyCode);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeTrimMemory(int level);
    public static native int nativeShutdown();

    // A touch from the activity's UI thread, as a phone delivers it when the activity does not queue
    // it onto the render thread.
    public static void touchBeginOnUiThread(int id, float x, float y) throws InterruptedException {
        Thread ui = new Thread(() -> nativeTouchesBegin(new int[] {id}, new float[] {x}, new float[] {y}), "ui");
        ui.start();
        ui.join();
    }
}
