#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Size.h"

#include <string>
#include <vector>

namespace engine {

class Label;
class Node;

// The room a label's laid-out lines take, in its own units at the size it draws with (after shrinking):
// the widest line, and from the top of the first line to one em below the top of the last. A line's
// glyphs fill about one em; the rest of the font's line spacing lies between lines, and below the
// last one it draws nothing.
Size laidOutTextSize(const Label& label);

// A label that draws text which does not fit.
struct TextOverflow {
    const Label* label = nullptr;
    std::string text;
    Size needed; // laidOutTextSize
    Size area;   // the label's dimensions; 0 x 0 when it has none
    Rect drawn;  // what its lines cover on the screen, in world units, after the clips in force
    Size screen;
    bool pastArea = false;  // a set width or height is smaller than needed
    bool offScreen = false; // drawn lies partly outside the screen
};

// Every label at or under root that draws text someone can see (visible up the parent chain, displayed
// opacity above 0) and needs more room than its area or draws partly outside screen (world units).
// It visits root as the director does, so the nodes widgets keep outside their children and the
// rectangle clips of scroll views count; a stencil does not narrow what is drawn.
std::vector<TextOverflow> findTextOverflows(Node& root, const Rect& screen);

// One line naming the text and the sizes.
std::string describe(const TextOverflow& overflow);

} // namespace engine
