/*
 * Gives MessageBox a handler that opens an SDL dialog, or a null handler when there is no window.
 */
#include "engine/desktop/SdlMessageBox.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"

#include <SDL.h>

namespace engine {

void installSdlMessageBox(bool windowed) {
    if (!windowed) {
        MessageBox::install(nullptr);
        return;
    }
    MessageBox::install([](const std::string& title, const std::string& message) {
        // The dialog has no parent window; a failure is only logged.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) != 0) {
            Log::warn("MessageBox", "SDL could not show it: %s", SDL_GetError());
        }
    });
}

} // namespace engine
