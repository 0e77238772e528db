#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {
class Node;
class WebView;
} // namespace engine

// The web view of an ad: hidden, tagged with the ad's id, of the given size, centred on the position,
// with a transparent background. Autoreleased; the ad retains it.
engine::WebView* createAdWebView(int id, const engine::Size& size, const engine::Vec2& position);

// Showing and hiding an ad's web view. The player's own show moves it onto the parent and its own hide
// takes it off, and both set `wanted` (whether the player should see it); any other show or hide only
// changes its visibility, so it can be hidden for a moment and come back.
void showAdWebView(engine::WebView& view, bool& wanted, engine::Node* parent, bool user);
void hideAdWebView(engine::WebView& view, bool& wanted, bool user);
