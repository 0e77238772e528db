#pragma once

namespace engine {

// Shows the engine's message boxes as SDL's simple message box (modal, as a phone's is) when the
// player has a window; headless they stay log lines.
void installSdlMessageBox(bool windowed);

} // namespace engine
