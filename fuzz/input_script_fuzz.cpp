// The desktop player reads input scripts that people write by hand: any text is read or refused with
// a line-numbered reason, and an accepted script's steps come out in time order.
#include "engine/desktop/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    std::string error;
    if (!script.parse(text, error)) {
        if (error.rfind("line ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    if (!error.empty()) {
        std::abort();
    }
    double last = 0;
    for (const engine::InputScript::Step& step : script.steps()) {
        if (!(step.time >= last)) {
            std::abort();
        }
        last = step.time;
    }
    return 0;
}
