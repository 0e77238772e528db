#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}
class SmartButton;
class UIHeaderNode;

// kobaru-desktop --toolkit: the toolkit's parts to try with the mouse before the game's pages exist.
// A header whose score rolls up every second or so, a button that opens a popup page holding a list
// of 30 rows, a button that asks for confirmation in a dialog, a button to hold down for a long press
// and one that opens a zooming picture grid with markup texts. A line at the bottom says what the last
// touch did.
class ToolkitDemoScene : public engine::Scene {
public:
    static constexpr int ROWS = 30;

    static ToolkitDemoScene* create();
    bool init() override;
    void update(float dt) override;

    UIHeaderNode* getHeader() const { return header_; }
    const std::string& getStatus() const { return statusText_; }

private:
    SmartButton* addButton(const char* frame, const char* caption, float y, std::function<void(engine::Ref*)> onClick);
    void openPopup();
    void openDialog();
    void openZoomPage();
    void setStatus(const std::string& text);

    UIHeaderNode* header_ = nullptr;
    engine::Label* status_ = nullptr;
    std::string statusText_;
    int score_ = 0;
    int held_ = 0;
    float untilNextScore_ = 0;
};
