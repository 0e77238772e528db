/*
 * Turns a sound's list of notes into 16-bit samples and wraps them in a WAV header. Each note
 * becomes a run of equal length, computed from its pitch, the named wave and a fade at both ends.
 * The WAV writer gets the samples first, because the header states their size in bytes.
 */
#include "artpack/ToneWriter.h"

#include <algorithm>
#include <cmath>

namespace artpack {

namespace {

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// Takes the phase in whole cycles and uses only its fraction. A name other than square or triangle
// gives a sine.
double waveAt(const std::string& wave, double phase) {
    const double cycle = phase - std::floor(phase);
    if (wave == "square") {
        return cycle < 0.5 ? 0.6 : -0.6;
    }
    if (wave == "triangle") {
        return 4.0 * std::abs(cycle - 0.5) - 1.0;
    }
    return std::sin(2.0 * M_PI * cycle);
}

} // namespace

std::vector<int16_t> toneSamples(const Sound& sound) {
    const int noteSamples = std::max(1, static_cast<int>(std::lround(sound.beat * kToneSampleRate)));
    // The fade lasts 110 samples, about 5 ms, or a quarter of a shorter note. Notes under 4
    // samples get 0, which the division below has to avoid.
    const int fadeSamples = std::min(noteSamples / 4, kToneSampleRate / 200);
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(noteSamples) * sound.notes.size());
    for (const int note : sound.notes) {
        // Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
        const double frequency = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        for (int i = 0; i < noteSamples; ++i) {
            double value = 0.0;
            // Notes of 0 or less are rests: silent, but a full beat long.
            if (note > 0) {
                const int edge = std::min(i, noteSamples - 1 - i);
                const double fade = fadeSamples > 0 ? std::min(1.0, edge / static_cast<double>(fadeSamples)) : 1.0;
                // The factor 0.45 keeps peaks near 14745, well inside the 16-bit range.
                value = 0.45 * fade * waveAt(sound.wave, frequency * i / kToneSampleRate);
            }
            samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
        }
    }
    return samples;
}

std::vector<uint8_t> toneWav(const Sound& sound) {
    const std::vector<int16_t> samples = toneSamples(sound);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // RIFF counts what follows this field: the 44 header bytes less the first 8, plus the data.
    putLittleEndian(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, 1, 2); // mono
    putLittleEndian(out, kToneSampleRate, 4);
    putLittleEndian(out, kToneSampleRate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    putTag(out, "data");
    putLittleEndian(out, dataBytes, 4);
    for (const int16_t sample : samples) {
        putLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

} // namespace artpack
