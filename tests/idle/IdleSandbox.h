#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "idle/Trillion.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <ctime>
#include <map>
#include <memory>
#include <string>

// A private settings file, an asset root that holds only the table the test writes, and a manual
// clock for the idle economy. All process-wide state is reset when it goes.
class IdleSandbox {
public:
    static constexpr std::time_t kStart = 1'750'000'000;

    IdleSandbox() {
        engine::FileUtils::getInstance().setResourceRoots({directory_.file("assets")});
        engine::UserDefault::getInstance().setFilePath(directory_.file("settings.txt"));
    }
    IdleSandbox(const IdleSandbox&) = delete;
    IdleSandbox& operator=(const IdleSandbox&) = delete;

    void useTable(const std::string& xml) const { directory_.write("assets/Trillion/trillion.xml", xml); }

    // A module on the sandbox's clock, initialised as the hub does.
    std::unique_ptr<Trillion> start() {
        auto trillion = std::make_unique<Trillion>([this] { return now; });
        trillion->init();
        return trillion;
    }

    // Forgets the settings held in memory, as a restart does.
    void restart() const { engine::UserDefault::getInstance().setFilePath(directory_.file("settings.txt")); }

    static std::map<std::string, std::string> storedEntries() {
        const auto& entries = engine::UserDefault::getInstance().entries();
        return {entries.begin(), entries.end()};
    }

    std::time_t now = kStart;

private:
    TempDirectory directory_;
    FreshProcessState freshState_;
};

// A table of the given top-level elements and ItemArray rows.
inline std::string idleTable(const std::string& values, const std::string& items = "") {
    return "<data>" + values + "<ItemArray>" + items + "</ItemArray></data>";
}
