#pragma once

// The click sound every button handler of the game plays first.
void playButtonSound();
