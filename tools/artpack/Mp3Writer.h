#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artpack {

// Mono 16-bit samples as an MPEG-1/2 Layer III file (constant bit rate, no tag frame), encoded with
// LAME. Empty, with the reason in error, when the encoder refuses the stream.
std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& samples, int sampleRate, std::string& error);

} // namespace artpack
