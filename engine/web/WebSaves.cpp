/*
 * Keeps the saves folder persistent by copying emscripten's in-memory files to IndexedDB. Mounting
 * loads the stored copy asynchronously and reports to WebHost when that ends. Writes go to memory
 * through the file layer, whose directory sync starts the copy outward. The script's state object
 * lets one sync run at a time and remembers requests made meanwhile; the result of a save comes
 * back to C++ only for logging.
 */
#include "engine/web/WebSaves.h"

#include "engine/core/Log.h"
#include "engine/web/WebHost.h"

#include <emscripten.h>

namespace engine {
namespace {

constexpr const char* kTag = "WebSaves";

class SyncingFileLayer final : public FileLayer {
public:
    ReadResult read(const std::string& path, std::string& contents) override { return system().read(path, contents); }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        return system().writeSynced(path, bytes);
    }
    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        return system().createSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override { return system().rename(from, to); }
    // The last step of a durable replace: the new file is in place in memory, so it goes to IndexedDB.
    bool syncDirectory(const std::string& directory) override {
        const bool synced = system().syncDirectory(directory);
        WebSaves::sync();
        // Tells only how the in-memory step went; IndexedDB finishes later and its failures show
        // up in the log.
        return synced;
    }
    bool remove(const std::string& path) override { return system().remove(path); }
};

} // namespace
} // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void kobaruWebSavesLoaded(int ok) {
    engine::WebHost::getInstance().savesLoaded(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void kobaruWebSaveSynced(int ok, int attempt) {
    if (ok == 0) {
        engine::Log::warn(engine::kTag, "saving to IndexedDB failed (attempt %d); trying again", attempt);
    } else if (attempt > 1) {
        engine::Log::info(engine::kTag, "saved to IndexedDB after %d attempts", attempt);
    }
}

} // extern "C"

// clang-format off
EM_JS(void, kobaruMountSaves, (const char* folder), {
    var path = UTF8ToString(folder);
    while (path.length > 1 && path.endsWith("/")) { path = path.slice(0, -1); }
    try { FS.mkdirTree(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) { _kobaruWebSavesLoaded(error ? 0 : 1); });
    // Leaving the page (or the browser putting it away) writes what is in memory one last time.
    window.addEventListener("pagehide", function() { Module.kobaruSyncSaves(); });
    var state = { running: false, wanted: false, attempt: 0 };
    Module.kobaruSyncSaves = function() {
        // Many requests during a run collapse into one follow-up, which carries all their changes
        // since it copies the folder as it stands then.
        if (state.running) { state.wanted = true; return; }
        state.running = true;
        state.wanted = false;
        state.attempt += 1;
        FS.syncfs(false, function(error) {
            state.running = false;
            _kobaruWebSaveSynced(error ? 0 : 1, state.attempt);
            if (error) {
                // The wait grows by half a second per failure, 500 ms after the first and 1000
                // after the second, and stays at 8000 from the sixteenth on.
                setTimeout(Module.kobaruSyncSaves, Math.min(8000, 500 * state.attempt));
                return;
            }
            state.attempt = 0;
            if (state.wanted) { Module.kobaruSyncSaves(); }
        });
    };
});

// Before mounting there is no sync function yet, and a request then does nothing.
EM_JS(void, kobaruSyncSaves, (), {
    if (Module.kobaruSyncSaves) { Module.kobaruSyncSaves(); }
});
// clang-format on

namespace engine {

void WebSaves::mount(const std::string& folder) {
    kobaruMountSaves(folder.c_str());
}

void WebSaves::sync() {
    kobaruSyncSaves();
}

FileLayer& WebSaves::fileLayer() {
    static SyncingFileLayer layer;
    return layer;
}

} // namespace engine
