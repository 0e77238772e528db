#pragma once

#include "engine/core/Node.h"

namespace engine {

// One code point of a label's text, to tint on its own. Only its colour is drawn: until it is tinted
// (and again after followTextColor) the letter shows the label's text colour, whatever that becomes;
// once tinted, its colour replaces the text colour's red, green and blue (the text colour's alpha
// stays). The label owns its letters and draws them; they are never children of anything.
class LabelLetter : public Node {
public:
    static LabelLetter* create() { return createAutoreleased<LabelLetter>(); }

    void setColor(const Color3B& color) override {
        Node::setColor(color);
        tinted_ = true;
    }
    bool isTinted() const { return tinted_; }
    // Drops the tint: the letter shows the label's text colour, given here, and the label keeps it so.
    void followTextColor(const Color3B& textColor) {
        Node::setColor(textColor);
        tinted_ = false;
    }
    std::string describe() const override { return "LabelLetter " + Node::describe(); }

private:
    bool tinted_ = false;
};

} // namespace engine
