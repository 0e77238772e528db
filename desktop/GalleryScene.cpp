/*
 * Shows every catalogue entry as a cell in a scrolling grid, with its picture, name and size, and
 * marks those that are missing or differ from the expected size. init() sizes the grid from the
 * number of entries, lets addCell() build and classify each cell, and only then writes the
 * summary, which counts the statuses in cells_. scrollBy() and scrollTo() move the grid by
 * distances measured from its top. Pictures come from files or from the sprite frame cache, so the
 * frames have to be loaded before the scene is created.
 */
#include "desktop/GalleryScene.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FilledRect.h"
#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

#include <algorithm>
#include <cmath>

using engine::Color4B;
using engine::Size;
using engine::Vec2;

namespace {

constexpr Color4B PAGE_COLOR{43, 45, 53, 255};
constexpr Color4B CELL_COLOR{58, 61, 72, 255};
constexpr Color4B MISSING_COLOR{122, 31, 31, 255};
constexpr Color4B NAME_COLOR{235, 235, 240, 255};
constexpr Color4B SIZE_COLOR{150, 200, 150, 255};
constexpr Color4B WRONG_SIZE_COLOR{255, 160, 60, 255};
constexpr Color4B MISSING_TEXT_COLOR{255, 200, 200, 255};
constexpr float kCellGap = 4;

// Shrink makes a text that is too long smaller instead of letting it run out of its area, which
// long file names in narrow cells need.
engine::Label* makeLabel(const std::string& text, float size, const Size& area, Color4B color) {
    engine::Label* label = engine::Label::createWithTTF(text, GalleryScene::FONT, size, area,
                                                        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setOverflow(engine::Label::Overflow::Shrink);
    label->setTextColor(color);
    return label;
}

// Rounds instead of cutting off, so a width of 63.9996 reads as 64.
std::string sizeText(const Size& size) {
    return std::to_string(static_cast<int>(std::lround(size.width))) + "x" +
           std::to_string(static_cast<int>(std::lround(size.height)));
}

// The picture of an entry, or null when the pack lacks it.
engine::Sprite* pictureFor(const CatalogueEntry& entry) {
    // A file must both exist and load as a texture before a sprite is made from it; a file that is
    // there but cannot be loaded counts as missing too.
    if (entry.isFile()) {
        if (!engine::FileUtils::getInstance().isFileExist(entry.name) ||
            engine::TextureCache::getInstance().addImage(entry.name) == nullptr) {
            return nullptr;
        }
        return engine::Sprite::create(entry.name);
    }
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(entry.name);
    return frame != nullptr ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}

} // namespace

GalleryScene* GalleryScene::create(std::vector<CatalogueEntry> entries) {
    return engine::createAutoreleased<GalleryScene>(std::move(entries));
}

bool GalleryScene::init(std::vector<CatalogueEntry> entries) {
    if (!Scene::init()) {
        return false;
    }
    const Size visible = getContentSize();
    addChild(engine::FilledRect::create(visible, PAGE_COLOR), -1);

    // The scroll view starts at the bottom of the scene and ends below the header, so the title
    // and summary stay in place while the grid moves.
    const float gridTop = visible.height - HEADER_HEIGHT;
    scroll_ = engine::ScrollView::create();
    scroll_->setContentSize({visible.width, gridTop});
    scroll_->setScrollBarEnabled(false);
    // Scripted drags and screenshots land where the script says, whatever the drag's speed.
    scroll_->setInertiaScrollEnabled(false);
    addChild(scroll_);
    const float cellWidth = visible.width / COLUMNS;
    // Rounds up, so a partly filled last row gets its space: with 4 columns, 9 entries give (9 +
    // 3) / 4 = 3 rows, and no entries give 0.
    const size_t rows = (entries.size() + COLUMNS - 1) / COLUMNS;
    // Never less than the view's height: a short list then still begins at the top, and the scroll
    // arithmetic below can count on the inner height being at least the view's.
    const float gridHeight = std::max(gridTop, static_cast<float>(rows) * CELL_HEIGHT);
    scroll_->setInnerContainerSize({visible.width, gridHeight});
    scroll_->jumpToTop();

    cells_.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        addCell(entries[i], i, cellWidth, gridHeight);
    }

    // Has to come after the loop, because count() reads the statuses addCell() stored.
    const size_t missing = count(Status::Missing);
    const size_t wrongSize = count(Status::WrongSize);
    std::string title = std::to_string(cells_.size()) + " pictures, " + std::to_string(missing) + " missing";
    if (wrongSize > 0) {
        title += ", " + std::to_string(wrongSize) + " of another size";
    }
    engine::Label* heading = makeLabel("Art pack gallery", 26, {visible.width - 20, 34}, NAME_COLOR);
    heading->setPosition(visible.width / 2, visible.height - 22);
    addChild(heading, 1);
    engine::Label* summary =
        makeLabel(title, 18, {visible.width - 20, 26}, missing > 0 ? WRONG_SIZE_COLOR : SIZE_COLOR);
    summary->setPosition(visible.width / 2, visible.height - 52);
    addChild(summary, 1);
    return true;
}

void GalleryScene::addCell(const CatalogueEntry& entry, size_t index, float cellWidth, float gridHeight) {
    const size_t rowIndex = index / COLUMNS;
    const auto column = static_cast<float>(index % COLUMNS);
    const auto row = static_cast<float>(rowIndex);
    // The y axis points up, so rows are counted down from gridHeight: row 0 has its lower edge one
    // CELL_HEIGHT below the top. Half of the gap goes on each side of a cell, which puts 4 units
    // between neighbours.
    const Vec2 corner{column * cellWidth + kCellGap / 2, gridHeight - (row + 1) * CELL_HEIGHT + kCellGap / 2};
    const Size box{cellWidth - kCellGap, CELL_HEIGHT - kCellGap};

    Cell cell;
    cell.entry = entry;
    engine::Sprite* picture = pictureFor(entry);
    // The size the catalogue promises; it decides the status here and is printed under the picture
    // below.
    const Size expected{static_cast<float>(entry.width), static_cast<float>(entry.height)};
    if (picture == nullptr) {
        cell.status = Status::Missing;
    } else {
        cell.status = picture->getContentSize() == expected ? Status::Present : Status::WrongSize;
    }
    engine::Node* backdrop =
        engine::FilledRect::create(box, cell.status == Status::Missing ? MISSING_COLOR : CELL_COLOR);
    backdrop->setPosition(corner);
    scroll_->addChild(backdrop);
    cell.backdrop = backdrop;

    const float pictureBoxWidth = box.width - 10;
    if (picture != nullptr) {
        const Size size = picture->getContentSize();
        // Fit the box; small pictures keep their size unless they are mere dots (the 1 x 1 files).
        float scale =
            std::min(pictureBoxWidth / std::max(1.0f, size.width), PICTURE_BOX_HEIGHT / std::max(1.0f, size.height));
        // The scale so far is the largest that fits, with sides below 1 taken as 1 to avoid
        // dividing by zero. A picture of twice the box's width gets at most 0.5. A small 40 x 30
        // icon would be blown up and is put back to 1, while one of at most 8 units on its longer
        // side stays enlarged so it can be seen.
        if (scale > 1 && std::max(size.width, size.height) > 8) {
            scale = 1;
        }
        picture->setScale(scale);
        picture->setPosition(box.width / 2, box.height - 5 - PICTURE_BOX_HEIGHT / 2);
        backdrop->addChild(picture);
        cell.picture = picture;
    } else {
        engine::Label* mark = makeLabel("MISSING", 24, {pictureBoxWidth, 40}, MISSING_TEXT_COLOR);
        mark->setPosition(box.width / 2, box.height - 5 - PICTURE_BOX_HEIGHT / 2);
        backdrop->addChild(mark);
    }

    // Only the part after the last slash is shown: "a/b/c.png" becomes "c.png", and a name without
    // a slash stays whole.
    const size_t slash = entry.name.rfind('/');
    const std::string shownName = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
    engine::Label* name = makeLabel(shownName, 14, {box.width - 6, 20}, NAME_COLOR);
    name->setPosition(box.width / 2, 42);
    backdrop->addChild(name);

    std::string sizeLine = sizeText(expected);
    Color4B sizeColor = SIZE_COLOR;
    // Shows the real size first and the expected one after it, such as "32x32 (manifest 64x64)".
    // The picture is not null here, since WrongSize is only set when one was found.
    if (cell.status == Status::WrongSize) {
        sizeLine = sizeText(picture->getContentSize()) + " (manifest " + sizeLine + ")";
        sizeColor = WRONG_SIZE_COLOR;
    } else if (cell.status == Status::Missing) {
        sizeColor = MISSING_TEXT_COLOR;
    }
    engine::Label* sizeLabel = makeLabel(sizeLine, 13, {box.width - 6, 18}, sizeColor);
    sizeLabel->setPosition(box.width / 2, 20);
    backdrop->addChild(sizeLabel);
    // Stored last, when status, backdrop and picture are filled in; cells_ keeps the order of the
    // entries.
    cells_.push_back(cell);
}

size_t GalleryScene::count(Status status) const {
    return static_cast<size_t>(
        std::count_if(cells_.begin(), cells_.end(), [status](const Cell& cell) { return cell.status == status; }));
}

// The inner container's y is view - inner at the top and 0 at the bottom, so subtracting view -
// inner gives the distance already scrolled. With a view of 800 and an inner height of 2000, y =
// -1000 means 200 from the top; a distance of 100 then calls scrollTo(300).
void GalleryScene::scrollBy(float distance) {
    const float view = scroll_->getContentSize().height;
    const float inner = scroll_->getInnerContainerSize().height;
    scrollTo(scroll_->getInnerContainerPosition().y - (view - inner) + distance);
}

// Clamps at both ends. With a view of 800 and an inner height of 2000, offset 300 gives y = -900,
// a negative offset gives -1200, the top, and 5000 would give 3800 and is cut to 0, the bottom.
void GalleryScene::scrollTo(float offset) {
    const float view = scroll_->getContentSize().height;
    const float inner = scroll_->getInnerContainerSize().height;
    scroll_->setInnerContainerPosition({0, std::min(0.0f, view - inner + std::max(0.0f, offset))});
}
