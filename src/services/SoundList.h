#pragma once

#include <array>

// The game's sound files. The splash scene preloads all three lists in this order.

// Music: the game screen, the title and loading screens, the finished lunch box.
inline constexpr std::array<const char*, 3> SOUND_BGM_LIST = {
    "sounds/NSF-158-16.mp3",
    "sounds/NSR-468-18.mp3",
    "sounds/NSR-468-03.mp3",
};

// Effects: button, purchase, finish, notice banner, merge, slide, preloaded only.
inline constexpr std::array<const char*, 7> SOUND_SFX_LIST = {
    "sounds/NSE-S431-111.mp3", "sounds/S071-0611.mp3",    "sounds/SUB-MIX1-654.mp3", "sounds/NSE-S421-110.mp3",
    "sounds/S391-022.mp3",     "sounds/NSE-S391-206.mp3", "sounds/NSE-S391-143.mp3",
};

// Looping eating sounds of the foods; one is picked at random.
inline constexpr std::array<const char*, 4> SOUND_SFX_PIECE_LIST = {
    "sounds/NSE-S441-029.mp3",
    "sounds/NSE-S441-020.mp3",
    "sounds/NSE-S441-019.mp3",
    "sounds/NSE-S441-159.mp3",
};
