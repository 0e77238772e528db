// SmartText's markup parser on arbitrary bytes: no crash, and every span lies inside the shown text, in
// order and without overlap.
#include "ui/SmartTextMarkup.h"

#include "engine/core/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto parsed = SmartTextMarkup::parse(input);
    if (!parsed) {
        return 0;
    }
    const int length = static_cast<int>(engine::Utf8::length(parsed->shown));
    int previousEnd = 0;
    for (const SmartText::Tag& tag : parsed->tags) {
        if (tag.start < previousEnd || tag.end < tag.start || tag.end > length) {
            std::abort();
        }
        previousEnd = tag.end;
    }
    if (parsed->shown.find("{tag=\"") != std::string::npos) {
        std::abort();
    }
    return 0;
}
