/*
 * Offers the NativeHost calls as static functions without any state of their own, so the order of
 * calls is entirely up to the test.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

// Plays the app's activity: calls the natives of com.velmora.gameengine.NativeHost through Java,
// on this thread, as its render thread would.
class HostActivity {
public:
    // One finger in a touch call; its place in the vector is its index in the arrays Java
    // receives.
    struct Point {
        int id;
        float x, y;
    };

    static bool init(int width, int height, float dpi, const std::string& filesDir, const std::string& apkPath,
                     const std::string& languageTag);
    static void surfaceCreated();
    static void surfaceChanged(int width, int height);
    static void surfaceLost();
    static bool drawFrame();
    static void touchesBegin(const std::vector<Point>& points);
    static void touchesMove(const std::vector<Point>& points);
    static void touchesEnd(const std::vector<Point>& points);
    static void touchesCancel(const std::vector<Point>& points);
    // Unlike the calls above, takes one point and not a list.
    static void touchBeginOnUiThread(const Point& point);
    static bool keyDown(int keyCode);
    static bool keyUp(int keyCode);
    static void pause();
    static void resume();
    static int shutdown();
};
