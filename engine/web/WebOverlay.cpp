/*
 * Shows the page's boxes and keeps their callbacks on the C++ side: only texts, a box number and
 * button indices cross to JavaScript. showBox files the buttons under a fresh number, and the page
 * later reports that number with the picked index, from which picked finds and runs the callback.
 * Downloads go straight to the page, which answers at once whether the file could be offered.
 */
#include "engine/web/WebOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"

#include <emscripten.h>

#include <map>

// engine/web/WebOverlay.js
extern "C" {
void kobaru_overlay_show_box(int box, const char* title, const char* message, const char* labels, int cancel);
int kobaru_overlay_download(const char* path, const char* name, const char* mimeType);
}

namespace engine {
namespace {

constexpr const char* kTag = "WebOverlay";
constexpr const char* kOkLabel = "OK";
// Between the labels handed to the page: no caption holds it.
constexpr char kLabelSeparator = '\x1f';

std::map<int, std::vector<WebOverlay::Button>>& openBoxes() {
    static std::map<int, std::vector<WebOverlay::Button>> boxes;
    return boxes;
}

int gNextBox = 1;

} // namespace

void WebOverlay::showBox(const std::string& title, const std::string& message, std::vector<Button> buttons,
                         size_t cancel) {
    if (buttons.empty()) {
        // A box nobody can close would hold the page.
        buttons.push_back({kOkLabel, nullptr});
    }
    std::string labels;
    for (const Button& button : buttons) {
        labels += (labels.empty() ? "" : std::string(1, kLabelSeparator)) + button.label;
    }
    // An index past the end falls back to the first button: with two buttons, 2 becomes 0. Labels
    // and index are worked out before the buttons are moved away below.
    const int cancelIndex = static_cast<int>(cancel < buttons.size() ? cancel : 0);
    const int box = gNextBox++;
    openBoxes()[box] = std::move(buttons);
    kobaru_overlay_show_box(box, title.c_str(), message.c_str(), labels.c_str(), cancelIndex);
}

void WebOverlay::installAsMessageBox() {
    MessageBox::install([](const std::string& title, const std::string& message) {
        showBox(title, message, {{kOkLabel, nullptr}});
    });
}

bool WebOverlay::offerDownload(const std::string& path, const std::string& downloadName, const std::string& mimeType) {
    if (kobaru_overlay_download(path.c_str(), downloadName.c_str(), mimeType.c_str()) == 0) {
        Log::warn(kTag, "%s cannot be offered as a download", path.c_str());
        return false;
    }
    return true;
}

void WebOverlay::picked(int box, int button) {
    const auto found = openBoxes().find(box);
    if (found == openBoxes().end()) {
        return;
    }
    // The box is forgotten before its callback runs, so the callback can open further boxes and a
    // second report for the same number does nothing.
    std::vector<Button> buttons = std::move(found->second);
    openBoxes().erase(found);
    if (button < 0 || static_cast<size_t>(button) >= buttons.size()) {
        Log::warn(kTag, "box %d has no button %d", box, button);
        return;
    }
    // The plain OK button carries an empty function, and calling one would throw.
    if (buttons[static_cast<size_t>(button)].onPick) {
        buttons[static_cast<size_t>(button)].onPick();
    }
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void kobaruWebOverlayPicked(int box, int button) {
    engine::WebOverlay::picked(box, button);
}
