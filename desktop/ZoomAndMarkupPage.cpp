/*
 * Builds a popup page with a scrollable grid of numbered tiles in its lower part and sample texts
 * above it. Creation runs the setup, which adds the grid and then the texts to the popup's base
 * node; the view and the texts are also kept as plain pointers for the getters. A view or text
 * that cannot be created is left out and the rest of the page is still built.
 */
#include "desktop/ZoomAndMarkupPage.h"

#include "app/Game.h"
#include "engine/core/FilledRect.h"
#include "ui/SmartScrollView.h"
#include "ui/SmartText.h"

#include "engine/core/Label.h"
#include "engine/text/FontResolver.h"

namespace {

constexpr engine::Size kViewSize{520, 400};
// The view and the texts share this z-order; the backdrop goes one below, so it is drawn behind
// the tiles.
constexpr int kPageTop = 3000;
const engine::Color4B kInk{105, 76, 42, 255};

// A face that exists as a file, so the glow (TrueType only) shows; the game's font name otherwise.
std::string demoFontFile() {
    const engine::FontFace face = engine::FontResolver::findInstalled("DejaVu Sans:bold");
    return face.empty() ? Game::getTxtFontName() : face.file;
}

// Each channel must stay within a byte. With indices 0 to 9, red runs from 120 to 228, green from
// 200 down to 110 and blue from 150 to 225. A grid wider than 12 columns would wrap the red:
// column 12 gives 264, stored as 8.
engine::Color4B tileColor(int column, int row) {
    return {static_cast<uint8_t>(120 + column * 12), static_cast<uint8_t>(200 - row * 10),
            static_cast<uint8_t>(150 + (column + row) % 4 * 25), 255};
}

} // namespace

ZoomAndMarkupPage* ZoomAndMarkupPage::create(Callback close) {
    auto* page = engine::createAutoreleased<ZoomAndMarkupPage>();
    if (page != nullptr) {
        page->setup(std::move(close));
        page->hide(false);
    }
    return page;
}

void ZoomAndMarkupPage::setup(Callback close) {
    setupPopupNode(UIPopupConstant::LARGE, std::move(close));
    setBgBtnOpacity(0);
    addGrid();
    addTexts();
}

void ZoomAndMarkupPage::addGrid() {
    // Zoomed about its centre and placed by its unzoomed lower-left corner, as the view's limits expect.
    auto* grid = engine::Node::create();
    grid->setContentSize({GRID * TILE, GRID * TILE});
    grid->setAnchorPoint({0.5f, 0.5f});
    grid->setIgnoreAnchorPointForPosition(true);
    const std::string font = Game::getTxtFontName();
    for (int row = 0; row < GRID; ++row) {
        for (int column = 0; column < GRID; ++column) {
            // The tile is 112 units wide in a cell of 120 and set in by 4, which leaves a gap of 8
            // between neighbours.
            auto* tile = engine::FilledRect::create({TILE - 8, TILE - 8}, tileColor(column, row));
            tile->setPosition(column * TILE + 4, row * TILE + 4);
            grid->addChild(tile);
            // Numbers run from 1 to 100, row by row from the bottom: row 2, column 3 shows 24. The
            // label's z-order of 1 keeps it above the tiles.
            engine::Label* number = engine::Label::createWithTTF(std::to_string(row * GRID + column + 1), font, 30);
            number->setTextColor(kInk);
            number->setPosition(column * TILE + TILE / 2, row * TILE + TILE / 2);
            grid->addChild(number, 1);
        }
    }
    view_ = SmartScrollView::create(kViewSize, grid);
    if (view_ == nullptr) {
        return;
    }
    view_->setPosition(-kViewSize.width / 2, -330);
    // The grid is 1200 units square and the view 520 by 400, so the offset is (-680, -800): the
    // view opens on the grid's top right corner, where tile 100 lies.
    view_->setContentOffset({kViewSize.width - GRID * TILE, kViewSize.height - GRID * TILE});
    auto* backdrop = engine::FilledRect::create(kViewSize, {60, 48, 36, 255});
    backdrop->setPosition(-kViewSize.width / 2, -330);
    getBaseNode()->addChild(backdrop, kPageTop - 1);
    getBaseNode()->addChild(view_, kPageTop);
}

void ZoomAndMarkupPage::addTexts() {
    // Both numbers carry the same tag, so one colour call reaches the two spans.
    if (SmartText* points = addText("Get {tag=\"pt\"}500{/tag} points and {tag=\"pt\"}3{/tag} hearts", {0, 280}, 28)) {
        points->setTextColor("pt", {230, 60, 40});
    }
    if (SmartText* outlined = addText("{tag=\"a\"}Out{/tag}lined {tag=\"b\"}text{/tag}", {0, 228}, 34)) {
        outlined->setTextColor(engine::Color4B{255, 255, 255, 255});
        outlined->enableOutline({90, 50, 20, 255}, 3);
        // Only the tagged spans change colour; the untagged letters between them keep the white
        // set above.
        outlined->setTextColor("a", {255, 210, 60});
        outlined->setTextColor("b", {120, 220, 255});
    }
    if (SmartText* glowing = addText("Glowing", {-150, 175}, 34)) {
        glowing->setTextColor(engine::Color4B{255, 255, 240, 255});
        glowing->enableGlow({255, 170, 0, 255});
    }
    if (SmartText* shadowed = addText("a {tag=\"s\"}soft{/tag} shadow", {120, 175}, 30)) {
        shadowed->setTextColor("s", {40, 140, 60});
        shadowed->enableShadow({0, 0, 0, 160}, {3, -3}, 2);
    }
    if (SmartText* pressable = addText("Press {tag=\"me\"}me{/tag}", {0, 115}, 26)) {
        pressable->setTextColor("me", {200, 40, 120});
        pressable->setTouchEnabled(true);
        pressable->setTouchScaleChangeEnabled(true);
    }
}

// Returns null without recording anything when the text cannot be created, which is why each
// caller tests the result before styling it. Otherwise the text starts in the ink colour, and
// callers override that for the whole text or for a tag.
SmartText* ZoomAndMarkupPage::addText(const std::string& markup, engine::Vec2 position, float size) {
    SmartText* text = SmartText::create("", demoFontFile(), size);
    if (text == nullptr) {
        return nullptr;
    }
    text->setTextColor(kInk);
    text->setString(markup);
    text->setPosition(position);
    getBaseNode()->addChild(text, kPageTop);
    texts_.push_back(text);
    return text;
}
