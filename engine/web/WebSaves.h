#pragma once

#include "engine/core/FileLayer.h"

#include <string>

namespace engine {

// The writable folder kept in the browser's IndexedDB (emscripten's IDBFS). Files are written to the
// in-memory copy as on any disk; a durable replace ends with a sync of the copy into IndexedDB, and so
// does the page being hidden or left. Syncs run one at a time: a request during one runs after it, and
// a failed one is logged and tried again.
class WebSaves {
public:
    // Mounts the folder and reads it back from IndexedDB; WebHost::savesLoaded follows.
    static void mount(const std::string& folder);
    static void sync();
    // The real file system, plus a sync after every durable replace.
    static FileLayer& fileLayer();
};

} // namespace engine
