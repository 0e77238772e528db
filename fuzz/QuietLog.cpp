// Linked into every fuzz target: each input is bad input by design, so a log line per input would
// only bury libFuzzer's own report (and fill the disk over a long run).
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setMinimumLevel(engine::Log::Level::Silent);
    return 0;
}
