#pragma once

#include <functional>
#include <string>

namespace engine {
class Sprite;
class SpriteFrame;
} // namespace engine

// How localized images become sprites. The engine's sprite layer installs it; without it the
// sprite look-ups return null.
struct LocalizedSpriteFactory {
    // A sprite from a sprite-frame name of the loaded sheets (true) or from an image file (false).
    std::function<engine::Sprite*(const std::string& name, bool fromFrameCache)> makeSprite;
    std::function<engine::SpriteFrame*(engine::Sprite* sprite)> frameOf;
};
