#pragma once

#include <string>

// What the menu and result buttons do alike on the title and the game scenes.
namespace MenuActions {

// Sound off, or on again with the button's sound and the scene's music.
void toggleSound(const char* music);
// The preloaded "more apps" page when there is one, otherwise its address in the browser.
void openMoreApps();
// One of the share wordings, drawn at random, and the game's name under it.
std::string shareText();

} // namespace MenuActions
