#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {
class WebView;
}

// The web view of an ad: hidden, tagged with the ad's id, of the given size, centred on the position,
// with a transparent background. Autoreleased; the ad retains it.
engine::WebView* createAdWebView(int id, const engine::Size& size, const engine::Vec2& position);
