package com.velmora.gameengine;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Plays the store's game services for the tests: every method records its call as name(arguments),
 * and each request is answered through the natives from a thread of its own, as the services'
 * callbacks arrive on a phone. Saved games are kept in memory; on request every method throws.
 */
public final class GameServices {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, byte[]> savedGames = new HashMap<>();
    private static boolean signedIn = false;
    private static boolean throwing = false;

    private GameServices() {}

    // ---- the method table the plug-in calls ----

    public static synchronized void signIn() {
        record("signIn()");
        signedIn = true;
        answer(() -> nativeConnectionStatusChanged(1));
    }

    public static synchronized void signOut() {
        record("signOut()");
        signedIn = false;
        answer(() -> nativeConnectionStatusChanged(0));
    }

    public static synchronized boolean isSignedIn() {
        record("isSignedIn()");
        return signedIn;
    }

    public static synchronized String getPlayerId() {
        record("getPlayerId()");
        return signedIn ? "player-\u00e9\ud83d\ude00" : null;
    }

    public static synchronized String getAccountInfo(String field) {
        record("getAccountInfo(" + field + ")");
        return "name".equals(field) ? "Rin" : null;
    }

    public static synchronized void submitScore(String leaderboard, long score) {
        record("submitScore(" + leaderboard + ", " + score + ")");
        answer(() -> nativeScoreSubmitted(leaderboard, score, true, false, true));
    }

    public static synchronized void requestScore(String leaderboard, int timeSpan, int collection) {
        record("requestScore(" + leaderboard + ", " + timeSpan + ", " + collection + ")");
        answer(() -> nativeScoreRetrieved(leaderboard, timeSpan, collection, 5000000000L));
    }

    public static synchronized void requestPlayerCenteredScores(String leaderboard, int timeSpan, int collection,
                                                                int maxResults) {
        record("requestPlayerCenteredScores(" + leaderboard + ", " + timeSpan + ", " + collection + ", " + maxResults
               + ")");
        answer(() -> nativePlayerCenteredScoresRetrieved(leaderboard, timeSpan, collection, "[{\"rank\":3}]"));
    }

    public static synchronized void showLeaderboard(String leaderboard) { record("showLeaderboard(" + leaderboard + ")"); }
    public static synchronized void showAllLeaderboards() { record("showAllLeaderboards()"); }

    public static synchronized void unlockAchievement(String achievement) {
        record("unlockAchievement(" + achievement + ")");
        answer(() -> nativeAchievementUnlocked(achievement, true));
    }

    public static synchronized void incrementAchievement(String achievement, int steps) {
        record("incrementAchievement(" + achievement + ", " + steps + ")");
        answer(() -> {
            nativeIncrementalAchievementStepped(achievement, steps);
            nativeIncrementalAchievementUnlocked(achievement);
        });
    }

    public static synchronized void showAchievements() { record("showAchievements()"); }

    public static synchronized void saveGameData(String name, byte[] data) {
        record("saveGameData(" + name + ", " + data.length + " bytes)");
        savedGames.put(name, data.clone());
        answer(() -> nativeSavedGameWritten(true));
    }

    public static synchronized void loadGameData(String name) {
        record("loadGameData(" + name + ")");
        final byte[] data = savedGames.get(name);
        answer(() -> nativeSavedGameLoaded(data, data != null ? null : "no saved game " + name));
    }

    // ---- the natives the plug-in binds ----

    public static native void nativeConnectionStatusChanged(int status);
    public static native void nativeScoreSubmitted(String leaderboard, long score, boolean dailyBest,
                                                   boolean weeklyBest, boolean allTimeBest);
    public static native void nativeScoreRetrieved(String leaderboard, int timeSpan, int collection, long score);
    public static native void nativePlayerCenteredScoresRetrieved(String leaderboard, int timeSpan, int collection,
                                                                  String json);
    public static native void nativeIncrementalAchievementUnlocked(String achievement);
    public static native void nativeIncrementalAchievementStepped(String achievement, double steps);
    public static native void nativeAchievementUnlocked(String achievement, boolean newlyUnlocked);
    public static native void nativeSavedGameWritten(boolean success);
    public static native void nativeSavedGameLoaded(byte[] data, String error);

    // ---- set-up and inspection, called by the tests ----

    public static synchronized void reset() {
        calls.clear();
        savedGames.clear();
        signedIn = false;
        throwing = false;
    }

    public static synchronized void setThrowing(boolean value) { throwing = value; }

    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    private static void answer(Runnable reply) {
        Thread services = new Thread(reply, "services");
        services.start();
        try {
            services.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static void record(String call) {
        calls.add(call);
        if (throwing) {
            throw new IllegalStateException("the services are gone");
        }
    }
}
