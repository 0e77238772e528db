// The settings-file reader on arbitrary bytes: it must never fail, and whatever it recovers must
// survive a write and a second read unchanged.
#include "engine/core/SettingsFormat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::SettingsFormat;
    const SettingsFormat::Parsed first = SettingsFormat::parse({reinterpret_cast<const char*>(data), size});
    const SettingsFormat::Parsed second = SettingsFormat::parse(SettingsFormat::serialize(first.entries));
    if (!second.intact || second.entries != first.entries) {
        std::abort();
    }
    return 0;
}
