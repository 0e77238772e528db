#pragma once

#include "artpack/Manifest.h"

#include <cstdint>
#include <vector>

namespace artpack {

constexpr int kToneSampleRate = 22050;

// The sound's notes one beat each at kToneSampleRate, mono, every note faded in and out over a few
// milliseconds so that nothing clicks, also when it loops.
std::vector<int16_t> toneSamples(const Sound& sound);

// toneSamples as a WAV file (PCM, 16-bit, mono, 22050 Hz).
std::vector<uint8_t> toneWav(const Sound& sound);

} // namespace artpack
