#pragma once

#include "engine/core/Image.h"

namespace engine {

// Colour channels scaled by their alpha, once, where an image is decoded: a filter that mixes a
// transparent texel into an opaque one then mixes in nothing, where straight alpha would mix in the
// transparent texel's colour (usually black) and draw a dark fringe. Does nothing to an image
// already premultiplied.
void premultiplyAlpha(Image& image);

} // namespace engine
