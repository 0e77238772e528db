/*
 * Finds labels whose text needs more room than they have or lands off the screen, by examining the
 * draw commands a visit of the tree produces. Commands are recorded in a list, reduced to the
 * visible text lines, and merged into one record per label. The area test uses the label's own
 * units and the screen test world units. Only after every line is merged can the screen test run,
 * and labels that pass both tests are dropped.
 */
#include "engine/core/TextOverflow.h"

#include "engine/core/DrawContext.h"
#include "engine/core/Label.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace engine {
namespace {

// Transforms leave fractions: a line that ends on the screen's edge is not past it.
constexpr float kEdgeSlack = 0.5f;

Rect united(const Rect& a, const Rect& b) {
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    return {minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX, std::max(a.getMaxY(), b.getMaxY()) - minY};
}

bool inside(const Rect& box, const Rect& screen) {
    return box.getMinX() >= screen.getMinX() - kEdgeSlack && box.getMaxX() <= screen.getMaxX() + kEdgeSlack &&
           box.getMinY() >= screen.getMinY() - kEdgeSlack && box.getMaxY() <= screen.getMaxY() + kEdgeSlack;
}

// The glyphs of one drawn line in world units: its box trimmed to one em from the top, widened by an
// outline.
Rect lineInk(const DrawCommand& command) {
    const float outline = command.outlineSize;
    // With the quad's top at 100, font size 20 and outline 2, the box runs from 78 to 102, however
    // tall the quad is. The transform comes last because these sizes are in the label's units.
    const Rect ink{command.quad.getMinX() - outline, command.quad.getMaxY() - command.fontSize - outline,
                   command.quad.size.width + 2 * outline, command.fontSize + 2 * outline};
    return command.transform.apply(ink);
}

// The visit may start in the middle of a tree, so this supplies the colour and opacity the parent
// would have passed down. Without it, text under a faded-out parent could count as visible. Where
// cascading is off or there is no parent, the defaults stay.
Inherited inheritedFrom(const Node* parent) {
    Inherited inherited;
    if (parent != nullptr && parent->isCascadeColorEnabled()) {
        inherited.color = parent->getDisplayedColor();
    }
    if (parent != nullptr && parent->isCascadeOpacityEnabled()) {
        inherited.opacity = parent->getDisplayedOpacity();
    }
    return inherited;
}

// Writes a line break as a backslash and an n, so a description stays on one line.
std::string shown(const std::string& text) {
    std::string line;
    for (const char c : text) {
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return line;
}

// Sizes are rounded to whole units for reading, so 100.4 prints as 100; the tests themselves use
// the unrounded values.
std::string sizeText(const Size& size) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f x %.0f", static_cast<double>(size.width), static_cast<double>(size.height));
    return text;
}

} // namespace

Size laidOutTextSize(const Label& label) {
    const float lines = static_cast<float>(label.getLines().size());
    // Only the gaps between lines use the line height; the last line adds one font size. Three
    // lines with height 24 and size 20 need 2 * 24 + 20 = 68.
    return {label.getTextWidth(), (lines - 1) * label.getLineHeight() + label.getRenderedFontSize()};
}

std::vector<TextOverflow> findTextOverflows(Node& root, const Rect& screen) {
    if (!root.isVisibleInTree()) {
        return {};
    }
    DrawList list;
    DrawContext context(list);
    const Node* parent = root.getParent();
    root.visit(context, parent != nullptr ? parent->getNodeToWorldTransform() : AffineTransform(), false,
               inheritedFrom(parent));

    std::vector<TextOverflow> found;
    std::unordered_map<const Label*, size_t> seen;
    for (const DrawCommand& command : list.commands()) {
        const auto* label = dynamic_cast<const Label*>(command.node);
        if (command.kind != DrawKind::Text || command.stencilMask || command.color.a == 0 || label == nullptr) {
            continue;
        }
        Rect ink = lineInk(command);
        // A line clipped away entirely is skipped, so it neither creates a record nor stretches
        // the label's drawn box.
        if (command.clipped) {
            ink = ink.intersection(command.clipRect);
            if (ink.size.width <= 0 || ink.size.height <= 0) {
                continue;
            }
        }
        // Maps the label to the index its record is about to get. An index stays valid when the
        // vector grows, where a pointer to the record might not.
        const auto [entry, added] = seen.try_emplace(label, found.size());
        if (added) {
            TextOverflow overflow;
            overflow.label = label;
            overflow.text = label->getString();
            overflow.needed = laidOutTextSize(*label);
            overflow.area = label->getDimensions();
            overflow.drawn = ink;
            overflow.screen = screen.size;
            // A width or height of 0 sets no limit in that direction: a label 200 x 0 can be too
            // wide but never too tall.
            overflow.pastArea = (overflow.area.width > 0 && overflow.needed.width > overflow.area.width) ||
                                (overflow.area.height > 0 && overflow.needed.height > overflow.area.height);
            found.push_back(overflow);
        } else {
            found[entry->second].drawn = united(found[entry->second].drawn, ink);
        }
    }
    // The result keeps the order in which the labels were first drawn. Its records hold plain
    // label pointers, so the labels must outlive any use of those.
    std::vector<TextOverflow> overflows;
    for (TextOverflow& overflow : found) {
        overflow.offScreen = !inside(overflow.drawn, screen);
        if (overflow.pastArea || overflow.offScreen) {
            overflows.push_back(overflow);
        }
    }
    return overflows;
}

// Works from the values copied into the record and does not touch the label. When both problems
// apply, the second part is joined with "and".
std::string describe(const TextOverflow& overflow) {
    std::string line = "\"" + shown(overflow.text) + "\"";
    if (overflow.pastArea) {
        line += " needs " + sizeText(overflow.needed) + " in an area of " + sizeText(overflow.area);
    }
    if (overflow.offScreen) {
        char at[64];
        std::snprintf(at, sizeof at, "(%.0f, %.0f)", static_cast<double>(overflow.drawn.getMinX()),
                      static_cast<double>(overflow.drawn.getMinY()));
        line += std::string(overflow.pastArea ? " and" : "") + " is drawn at " + at + " " +
                sizeText(overflow.drawn.size) + ", past the screen of " + sizeText(overflow.screen);
    }
    return line;
}

} // namespace engine
