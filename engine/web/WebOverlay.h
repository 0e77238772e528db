#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The page's own boxes over the canvas (engine/web/WebOverlay.js) and its file downloads. A box
// shows a title, a text and its buttons; picking a button closes the box, then runs that button's
// callback on the page's thread. While a box is open it takes the clicks, taps and keys: Escape picks
// the cancel button, Enter the last one (which has the focus). Boxes opened while one is shown stack
// on top of it. Texts are shown as text, never as markup.
class WebOverlay {
public:
    struct Button {
        std::string label;
        std::function<void()> onPick;
    };

    // `cancel` is the index of the button Escape picks.
    static void showBox(const std::string& title, const std::string& message, std::vector<Button> buttons,
                        size_t cancel = 0);
    // The engine's message box as a box with one button.
    static void installAsMessageBox();
    // Offers a file of the page's file system to the player as a download named `downloadName`;
    // false (logged) when it cannot be read.
    static bool offerDownload(const std::string& path, const std::string& downloadName, const std::string& mimeType);

    // The page's report.
    static void picked(int box, int button);
};

} // namespace engine
