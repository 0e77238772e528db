#pragma once

#include "engine/core/Color.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

// Builders of the launch-side pages (game select, shop, buy food): numbered frames, anchored sprites
// and labels sized to an area.
namespace PopupParts {

// The pattern (one %02d or %d) filled with the index: "thum_box_%02d.png" with 2 is "thum_box_02.png".
std::string numbered(const char* pattern, int index);

// A sprite of a loaded sprite frame, placed and added.
engine::Sprite* addSprite(engine::Node* parent, const std::string& frame, engine::Vec2 position, int z,
                          engine::Vec2 anchor = {0.5f, 0.5f});

// A TrueType label, placed and added; an empty area sizes it to its text.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                        engine::Color3B color, engine::Vec2 position, int z, engine::Vec2 anchor = {0.5f, 0.5f},
                        engine::Size area = {});

} // namespace PopupParts
