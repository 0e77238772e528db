#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine
class SmartButton;

// The pieces every popup page is built from, named so that tests and tree dumps can find them.
namespace PageParts {

// A sprite of a loaded sprite frame added to the parent.
engine::Sprite* addSprite(engine::Node* parent, const std::string& frame, const engine::Vec2& position, int z,
                          const std::string& name = "");
// A SmartButton with one sprite frame for normal and pressed and no disabled image.
SmartButton* addButton(engine::Node* parent, const std::string& frame, const engine::Vec2& position, int z,
                       std::function<void(engine::Ref*)> onClick, const std::string& name = "");
// A one-line label in the font, anchored at its middle unless told otherwise.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                        const engine::Color4B& color, const engine::Vec2& position, int z,
                        const std::string& name = "");

} // namespace PageParts
