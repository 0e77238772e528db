#pragma once

#include "app/AppDelegate.h"

// The native start-up and the one place where the game is wired together: it names the game's storage
// to the engine, installs every factory and service the hub uses, in the order the hub needs them,
// and creates the one application delegate, replacing an earlier one, kept for the life of the
// process. The host then drives the delegate's launch, background and foreground.
class AppStartup {
public:
    // The name of the hook the platform calls once the library is loaded.
    static constexpr const char* HOOK_NAME = "kobaru_app_init";

    // The first scene is the splash unless the host brings one of its own (the desktop player's demos).
    static void run(AppDelegate::SceneFactory firstScene = {});
    static AppDelegate* getDelegate();
    // Destroys the delegate (the host's clean shutdown); the next run() makes a new one.
    static void end();
};
