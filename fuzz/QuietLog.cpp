// Linked into every fuzz target: each input is bad input by design, so a log line per input would
// only bury libFuzzer's own report (and fill the disk over a long run). The game's storage identity
// is installed as start-up does, so settings inputs carry the real header.
#include "engine/core/Log.h"
#include "storage/StorageIdentity.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setMinimumLevel(engine::Log::Level::Silent);
    StorageIdentity::install();
    return 0;
}
