#pragma once

#include "desktop/ArtPackCatalogue.h"
#include "engine/core/Scene.h"
#include "engine/desktop/QuitsOnBackKey.h"

#include <vector>

namespace engine {
class ScrollView;
}

// Every picture of the art pack in a scrolling grid with its name and size, so a person can check a
// pack against its manifest: a missing picture gets a red cell, one whose size differs from the
// manifest an orange size line. Drag to scroll; the back key ends the player.
//
//  +--------------------------------------+
//  | title: N pictures, M missing         |  header, HEADER_HEIGHT
//  +---------+---------+---------+--------+
//  | picture | picture | picture | ...    |  COLUMNS cells of CELL_HEIGHT, the
//  |  name   |  name   |  name   |        |  picture fitted into the cell's box
//  |  WxH    |  WxH    |  WxH    |        |
class GalleryScene : public engine::Scene, public engine::QuitsOnBackKey {
public:
    static constexpr int COLUMNS = 4;
    static constexpr float CELL_HEIGHT = 200;
    static constexpr float HEADER_HEIGHT = 70;
    static constexpr float PICTURE_BOX_HEIGHT = 130;
    static constexpr const char* FONT = "fonts/HelveticaNeue.ttf";

    enum class Status { Present, WrongSize, Missing };
    struct Cell {
        CatalogueEntry entry;
        Status status = Status::Missing;
        // The cell's backdrop (its lower-left corner is the cell's) and the picture on it; null when missing.
        engine::Node* backdrop = nullptr;
        engine::Node* picture = nullptr;
    };

    // The sheets must be loaded already (loadSheets); files are loaded here.
    static GalleryScene* create(std::vector<CatalogueEntry> entries);
    using engine::Scene::init;
    bool init(std::vector<CatalogueEntry> entries);

    const std::vector<Cell>& cells() const { return cells_; }
    size_t count(Status status) const;
    engine::ScrollView* scrollView() const { return scroll_; }
    // Scrolls so that the grid's top is `offset` design units above the view's top (clamped).
    void scrollTo(float offset);
    // Moves the grid up by `distance` design units (down for a negative one), within its bounds.
    void scrollBy(float distance);

private:
    void addCell(const CatalogueEntry& entry, size_t index, float cellWidth, float gridHeight);

    std::vector<Cell> cells_;
    engine::ScrollView* scroll_ = nullptr;
};
