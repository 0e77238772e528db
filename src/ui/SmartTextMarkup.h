#pragma once

#include "ui/SmartText.h"

#include <optional>
#include <string>
#include <vector>

// SmartText's markup: {tag="name"}span{/tag}, spans one after the other, never nested.
struct SmartTextMarkup {
    struct Parsed {
        std::string shown;
        std::vector<SmartText::Tag> tags;
    };

    static constexpr const char* ERROR_TEXT = "ERROR";

    // The text without its markers and the named spans, in code points of the shown text. Malformed
    // markup gives ERROR_TEXT and no spans; text that is not UTF-8 gives nothing.
    static std::optional<Parsed> parse(const std::string& text);
};
