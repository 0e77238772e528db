#pragma once

class AppDelegate;

// The native start-up: creates the one application delegate, replacing an earlier one, and keeps it
// for the life of the process.
class AppStartup {
public:
    // The name of the hook the platform calls once the library is loaded.
    static constexpr const char* HOOK_NAME = "kobaru_app_init";

    static void run();
    static AppDelegate* getDelegate();
};
