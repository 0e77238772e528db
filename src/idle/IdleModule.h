#pragma once

#include <functional>
#include <memory>

// The idle economy as the hub drives it: created and credited for the time the app was away at
// start-up, its clock saved whenever the app leaves the screen.
class IdleModule {
public:
    using Factory = std::function<std::unique_ptr<IdleModule>()>;

    virtual ~IdleModule() = default;

    virtual void init() = 0;
    // Seconds of absence to credit, from the clock saved last time.
    virtual int loadLocalTime() = 0;
    virtual void saveLocalTime() = 0;
    // Runs the economy forward by that many seconds.
    virtual void processAddScore(float seconds) = 0;
    virtual void save() = 0;

    // What the hub creates at start-up; without one the hub runs without an idle module.
    static void setFactory(Factory factory);
    static std::unique_ptr<IdleModule> create();
};
