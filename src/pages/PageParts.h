#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine
class SmartButton;

// The pieces popup pages are built from; the named ones can be found by tests and tree dumps.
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

// The pattern (one %02d or %d) filled with the index: "thum_box_%02d.png" with 2 is "thum_box_02.png".
std::string numbered(const char* pattern, int index);
// A sprite of a loaded sprite frame at an anchor, left unnamed.
engine::Sprite* addAnchoredSprite(engine::Node* parent, const std::string& frame, engine::Vec2 position, int z,
                                  engine::Vec2 anchor = {0.5f, 0.5f});
// A TrueType label at an anchor; an empty area sizes it to its text.
engine::Label* addAnchoredLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                                const engine::Color4B& color, engine::Vec2 position, int z,
                                engine::Vec2 anchor = {0.5f, 0.5f}, engine::Size area = {});

// One tab of a tabbed page in front: its button disabled and its page shown, every other tab's button
// enabled and page hidden. A page not built yet is null.
void showTab(SmartButton* const* buttons, engine::Node* const* pages, int count, int chosen);

} // namespace PageParts
