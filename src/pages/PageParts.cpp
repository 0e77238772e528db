/*
 * Small helpers that create a sprite, button or label, set it up and attach it to a parent, so
 * that pages can be laid out in single calls. The parent must not be null, and the returned
 * pointer is for further changes to a node already attached. Two more helpers format numbered
 * names and switch between tabs.
 */
#include "pages/PageParts.h"

#include "ui/SmartButton.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <cstdio>

namespace PageParts {

// An empty name falls back to the frame name, so siblings with the same frame need explicit names
// to be told apart.
engine::Sprite* addSprite(engine::Node* parent, const std::string& frame, const engine::Vec2& position, int z,
                          const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    sprite->setName(name.empty() ? frame : name);
    parent->addChild(sprite, z);
    return sprite;
}

SmartButton* addButton(engine::Node* parent, const std::string& frame, const engine::Vec2& position, int z,
                       std::function<void(engine::Ref*)> onClick, const std::string& name) {
    SmartButton* button = SmartButton::create(frame, frame, "", engine::Widget::TextureResType::Plist);
    button->setPosition(position);
    button->setName(name.empty() ? frame : name);
    button->addClickEventListener(std::move(onClick));
    parent->addChild(button, z);
    return button;
}

// Unlike sprites and buttons, a label gets its name exactly as given, even when empty.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                        const engine::Color4B& color, const engine::Vec2& position, int z, const std::string& name) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    label->setTextColor(color);
    label->setPosition(position);
    label->setName(name);
    parent->addChild(label, z);
    return label;
}

// The pattern must hold exactly one int conversion such as "%d". Results longer than 127
// characters are cut off.
std::string numbered(const char* pattern, int index) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

// No name is set here, so keep the returned pointer if the sprite has to be reached later.
engine::Sprite* addAnchoredSprite(engine::Node* parent, const std::string& frame, engine::Vec2 position, int z,
                                  engine::Vec2 anchor) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Label* addAnchoredLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                                const engine::Color4B& color, engine::Vec2 position, int z, engine::Vec2 anchor,
                                engine::Size area) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size, area);
    label->setTextColor(color);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

// Both arrays need `count` entries; a page may be null, a button may not. With three tabs and
// `chosen` 1, button 1 is disabled and page 1 shown, while buttons 0 and 2 are enabled and their
// pages hidden. A `chosen` outside the range hides every page and enables every button.
void showTab(SmartButton* const* buttons, engine::Node* const* pages, int count, int chosen) {
    for (int tab = 0; tab < count; ++tab) {
        buttons[tab]->setEnabled(tab != chosen);
        if (pages[tab] != nullptr) {
            pages[tab]->setVisible(tab == chosen);
        }
    }
}

} // namespace PageParts
