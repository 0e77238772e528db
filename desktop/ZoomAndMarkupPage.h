#pragma once

#include "ui/UIPopupPage.h"

#include <string>
#include <vector>

class SmartScrollView;
class SmartText;

// The toolkit demo's page for the zooming view and the markup text: a SmartScrollView over a large grid
// of pictures (drag it; pinch with Ctrl+drag or Ctrl+wheel) under SmartTexts with coloured spans, an
// outline, a glow and a shadow.
class ZoomAndMarkupPage : public UIPopupPage {
public:
    static constexpr int GRID = 10;
    static constexpr float TILE = 120.0f;

    static ZoomAndMarkupPage* create(Callback close);

    SmartScrollView* getScrollView() const { return view_; }
    const std::vector<SmartText*>& getTexts() const { return texts_; }

private:
    void setup(Callback close);
    void addGrid();
    void addTexts();
    SmartText* addText(const std::string& markup, engine::Vec2 position, float size);

    SmartScrollView* view_ = nullptr;
    std::vector<SmartText*> texts_;
};
