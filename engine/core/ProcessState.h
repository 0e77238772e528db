#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Resets of process-wide state, run as one. Application-level entries run before engine-level ones;
// within a level the newest registration runs first, so state is reset before whatever it was built on.
// A name registers once; later registrations of it are ignored. Entries added while the resets run wait
// for the next run (what they guard was just created, so it is fresh).
class ResetRegistry {
public:
    enum class Level { Engine, Application };
    using Reset = std::function<void()>;

    void add(const std::string& name, Level level, Reset reset);
    void resetAll() const;
    // In the order resetAll() runs them.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        Level level;
        Reset reset;
    };
    std::vector<Entry> inResetOrder() const;

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The process's resets: every singleton and strategy slot registers here the first time it is touched,
// so state that was never touched needs no reset and a static library's unused parts register nothing.
// Test fixtures call reset() to put all of it back to its first-use state; the game itself never does.
class ProcessState {
public:
    static ResetRegistry& registry();
    static void reset() { registry().resetAll(); }

    // A function-local static next to the state it guards: registers on first use.
    //   static Foo* foo = new Foo();
    //   static const ProcessState::Registration registration("Foo", Level::Engine, [] { foo->reset(); });
    class Registration {
    public:
        Registration(const std::string& name, ResetRegistry::Level level, ResetRegistry::Reset reset) {
            registry().add(name, level, std::move(reset));
        }
    };
};

} // namespace engine
