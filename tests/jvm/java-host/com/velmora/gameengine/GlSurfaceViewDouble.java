package com.velmora.gameengine;

import java.util.ArrayList;

// The platform's GLSurfaceView as far as the engine can tell: one GL thread per view, modelled on the
// platform's own loop. onSurfaceCreated comes only with a new EGL context, onSurfaceChanged with every
// new EGL surface and every size change; pausing releases the surface and, unless the context is
// preserved, the context too; queued events run before anything else, paused or not, and those still
// queued when the thread exits are dropped. Frames are drawn on request (RENDERMODE_WHEN_DIRTY), so
// that a test can look at the engine while the GL thread waits.
public final class GlSurfaceViewDouble {
    public interface Renderer {
        void onSurfaceCreated();
        void onSurfaceChanged(int width, int height);
        void onDrawFrame();
    }

    private final Object lock = new Object();
    private final Renderer renderer;
    private final boolean preserveContextOnPause;
    private final Thread thread;
    private final ArrayList<Runnable> events = new ArrayList<>();

    // Guarded by lock, named as the platform names them.
    private boolean shouldExit;
    private boolean exited;
    private boolean requestPaused;
    private boolean paused;
    private boolean hasSurface;
    private boolean waitingForSurface = true;
    private boolean haveEglContext;
    private boolean haveEglSurface;
    private boolean requestRender = true;
    private boolean sizeChanged = true;
    private boolean idle;
    private int width;
    private int height;
    private int framesDrawn;

    // The GL thread's own EGL objects.
    private long context;
    private long surface;

    public GlSurfaceViewDouble(String threadName, boolean preserveContextOnPause, Renderer renderer) {
        this.renderer = renderer;
        this.preserveContextOnPause = preserveContextOnPause;
        thread = new Thread(this::run, threadName);
        thread.start();
    }

    public void queueEvent(Runnable event) {
        synchronized (lock) {
            events.add(event);
            lock.notifyAll();
        }
    }

    // SurfaceHolder.Callback, from the UI thread.
    public void surfaceCreated() {
        synchronized (lock) {
            hasSurface = true;
            lock.notifyAll();
            while (waitingForSurface && !exited && !paused) {
                waitLocked();
            }
        }
    }

    public void surfaceChanged(int w, int h) {
        synchronized (lock) {
            width = w;
            height = h;
            sizeChanged = true;
            requestRender = true;
            lock.notifyAll();
        }
        awaitIdle();
    }

    public void surfaceDestroyed() {
        synchronized (lock) {
            hasSurface = false;
            lock.notifyAll();
            while (!waitingForSurface && !exited) {
                waitLocked();
            }
        }
    }

    public void onPause() {
        synchronized (lock) {
            requestPaused = true;
            lock.notifyAll();
            while (!exited && !paused) {
                waitLocked();
            }
        }
    }

    public void onResume() {
        synchronized (lock) {
            requestPaused = false;
            requestRender = true;
            lock.notifyAll();
            while (!exited && paused) {
                waitLocked();
            }
        }
        awaitIdle();
    }

    // onDetachedFromWindow: the GL thread ends and drops the events still queued.
    public void requestExitAndWait() throws InterruptedException {
        synchronized (lock) {
            shouldExit = true;
            lock.notifyAll();
        }
        thread.join();
    }

    // requestRender, then waits until the GL thread has nothing left to do. The number of frames
    // drawn (onDrawFrame calls) meanwhile.
    public int requestRenderAndWait() {
        final int before;
        synchronized (lock) {
            before = framesDrawn;
            requestRender = true;
            lock.notifyAll();
        }
        awaitIdle();
        synchronized (lock) {
            return framesDrawn - before;
        }
    }

    // Until the GL thread waits with no event queued and no frame it could draw.
    public void awaitIdle() {
        synchronized (lock) {
            while (!exited && !(idle && events.isEmpty() && !(readyToDraw() && requestRender))) {
                waitLocked();
            }
        }
    }

    public boolean isExited() {
        synchronized (lock) {
            return exited;
        }
    }

    private void waitLocked() {
        try {
            lock.wait(5000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException(e);
        }
    }

    private boolean readyToDraw() {
        return !paused && hasSurface && width > 0 && height > 0;
    }

    private void stopEglSurfaceLocked() {
        if (haveEglSurface) {
            haveEglSurface = false;
            TestEgl.releaseCurrent();
            TestEgl.destroySurface(surface);
            surface = 0;
        }
    }

    private void stopEglContextLocked() {
        if (haveEglContext) {
            TestEgl.destroyContext(context);
            context = 0;
            haveEglContext = false;
        }
    }

    private void run() {
        try {
            guardedRun();
        } finally {
            synchronized (lock) {
                stopEglSurfaceLocked();
                stopEglContextLocked();
                TestEgl.releaseThread();
                exited = true;
                events.clear();
                lock.notifyAll();
            }
        }
    }

    private void guardedRun() {
        boolean createEglContext = false;
        boolean createEglSurface = false;
        boolean changed = false;
        int w = 0;
        int h = 0;
        while (true) {
            Runnable event = null;
            synchronized (lock) {
                while (true) {
                    idle = false;
                    if (shouldExit) {
                        return;
                    }
                    if (!events.isEmpty()) {
                        event = events.remove(0);
                        break;
                    }
                    boolean pausing = false;
                    if (paused != requestPaused) {
                        pausing = requestPaused;
                        paused = requestPaused;
                        lock.notifyAll();
                    }
                    if (pausing) {
                        stopEglSurfaceLocked();
                        if (!preserveContextOnPause) {
                            stopEglContextLocked();
                        }
                    }
                    if (!hasSurface && !waitingForSurface) {
                        stopEglSurfaceLocked();
                        waitingForSurface = true;
                        lock.notifyAll();
                    }
                    if (hasSurface && waitingForSurface) {
                        waitingForSurface = false;
                        lock.notifyAll();
                    }
                    if (readyToDraw() && requestRender) {
                        if (!haveEglContext) {
                            context = TestEgl.createContext();
                            haveEglContext = true;
                            createEglContext = true;
                        }
                        if (!haveEglSurface) {
                            haveEglSurface = true;
                            createEglSurface = true;
                            sizeChanged = true;
                        }
                        if (sizeChanged) {
                            changed = true;
                            w = width;
                            h = height;
                            sizeChanged = false;
                        }
                        requestRender = false;
                        lock.notifyAll();
                        break;
                    }
                    idle = true;
                    lock.notifyAll();
                    waitLocked();
                }
            }
            if (event != null) {
                event.run();
                continue;
            }
            if (createEglSurface) {
                surface = TestEgl.createSurface(w, h);
                TestEgl.makeCurrent(surface, context);
                createEglSurface = false;
            } else if (changed) {
                // The platform's window surface follows the window; a pbuffer is made anew.
                TestEgl.releaseCurrent();
                TestEgl.destroySurface(surface);
                surface = TestEgl.createSurface(w, h);
                TestEgl.makeCurrent(surface, context);
            }
            if (createEglContext) {
                renderer.onSurfaceCreated();
                createEglContext = false;
            }
            if (changed) {
                renderer.onSurfaceChanged(w, h);
                changed = false;
            }
            renderer.onDrawFrame();
            synchronized (lock) {
                ++framesDrawn;
            }
        }
    }
}
