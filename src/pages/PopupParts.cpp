/*
 * Formats numbered names and creates anchored sprites and labels that are already attached to the
 * parent when returned, so callers only adjust them further.
 */
#include "pages/PopupParts.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <cstdio>

namespace PopupParts {

std::string numbered(const char* pattern, int index) {
    char name[128];
    // At most 127 characters are kept; a longer result is cut. The pattern's single placeholder
    // must match an int.
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& frame, engine::Vec2 position, int z,
                          engine::Vec2 anchor) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                        engine::Color3B color, engine::Vec2 position, int z, engine::Vec2 anchor, engine::Size area) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size, area);
    // Color3B has no alpha, so the text is made fully opaque.
    label->setTextColor({color.r, color.g, color.b, 255});
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

} // namespace PopupParts
