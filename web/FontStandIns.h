#pragma once

#include "engine/text/FontResolver.h"

// The families the art pack's manifest names for its fonts ("standIn", "standInByLanguage"), set on
// the page's font resolver as the desktop player sets them, so both draw texts with the same faces.
// False, with a log line, when the manifest cannot be read: every font then falls back to sans-serif.
bool setFontStandIns(engine::FontResolver& resolver);
