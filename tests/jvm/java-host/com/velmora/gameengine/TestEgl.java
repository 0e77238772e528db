package com.velmora.gameengine;

// EGL for the GL thread of GlSurfaceViewDouble: off-screen OpenGL ES 2 contexts and pbuffers on the
// test's display. The test binds these natives; capture keeps the frame just drawn for it to check.
public final class TestEgl {
    private TestEgl() {}

    public static native long createContext();
    public static native long createSurface(int width, int height);
    public static native void makeCurrent(long surface, long context);
    public static native void releaseCurrent();
    public static native void destroySurface(long surface);
    public static native void destroyContext(long context);
    public static native void releaseThread();
    public static native void capture(int width, int height);
}
