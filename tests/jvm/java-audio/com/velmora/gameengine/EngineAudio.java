package com.velmora.gameengine;

import java.util.ArrayList;
import java.util.List;

/**
 * Plays the app's audio for the engine's tests: every method records its call as name(arguments)
 * and plays nothing. A test ends a sound or answers the preloads from another thread, as a phone's
 * player does, and can make play refuse or every method throw.
 */
public final class EngineAudio {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> preloads = new ArrayList<>();
    private static boolean playResult = true;
    private static boolean seekResult = true;
    private static boolean throwing = false;

    private EngineAudio() {}

    // ---- the method table the engine calls ----

    public static synchronized boolean play(int id, String path, boolean loop, float volume) {
        record("play(" + id + ", " + path + ", " + loop + ", " + volume + ")");
        return playResult;
    }

    public static synchronized void stop(int id) { record("stop(" + id + ")"); }
    public static synchronized void pause(int id) { record("pause(" + id + ")"); }
    public static synchronized void resume(int id) { record("resume(" + id + ")"); }
    public static synchronized void setLoop(int id, boolean loop) { record("setLoop(" + id + ", " + loop + ")"); }
    public static synchronized void setVolume(int id, float volume) { record("setVolume(" + id + ", " + volume + ")"); }

    public static synchronized boolean seek(int id, float seconds) {
        record("seek(" + id + ", " + seconds + ")");
        return seekResult;
    }

    public static synchronized void preload(String path) {
        record("preload(" + path + ")");
        preloads.add(path);
    }

    public static synchronized void uncache(String path) { record("uncache(" + path + ")"); }

    // ---- the natives the engine binds ----

    public static native void nativeFinished(int id);
    public static native void nativePreloaded(String path, boolean ok);

    // ---- set-up and inspection, called by the tests ----

    public static synchronized void reset() {
        calls.clear();
        preloads.clear();
        playResult = true;
        seekResult = true;
        throwing = false;
    }

    public static synchronized void setPlayResult(boolean value) { playResult = value; }
    public static synchronized void setThrowing(boolean value) { throwing = value; }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** The player reaches the end of a sound, on a thread of its own. */
    public static void finishOnOtherThread(int id) throws InterruptedException {
        Thread player = new Thread(() -> nativeFinished(id), "player");
        player.start();
        player.join();
    }

    /** Every pending preload is answered, on a thread of its own. */
    public static void answerPreloadsOnOtherThread(boolean ok) throws InterruptedException {
        final String[] pending;
        synchronized (EngineAudio.class) {
            pending = preloads.toArray(new String[0]);
            preloads.clear();
        }
        Thread loader = new Thread(() -> {
            for (String path : pending) {
                nativePreloaded(path, ok);
            }
        }, "loader");
        loader.start();
        loader.join();
    }

    private static void record(String call) {
        calls.add(call);
        if (throwing) {
            throw new IllegalStateException("the player is gone");
        }
    }
}
