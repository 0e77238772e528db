/*
 * Turns mono samples into one MP3 stream held in memory. The order of calls is fixed: set the
 * parameters, let lame_init_params check them, encode the whole buffer in one call, then flush
 * what LAME still holds back. A failed step returns an empty vector with the reason in `error`;
 * success leaves `error` as it was.
 */
#include "artpack/Mp3Writer.h"

#include <lame/lame.h>

#include <memory>

namespace artpack {

namespace {

// In kilobits per second, the unit lame_set_brate takes.
constexpr int kBitRate = 64;

// Closes the encoder on the early error returns as well as on success.
struct LameClose {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

} // namespace

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& samples, int sampleRate, std::string& error) {
    const std::unique_ptr<lame_global_flags, LameClose> lame(lame_init());
    if (!lame) {
        error = "the MP3 encoder cannot start";
        return {};
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), sampleRate);
    // Naming the output rate keeps LAME from choosing a lower one to suit the bit rate.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), kBitRate);
    lame_set_VBR(lame.get(), vbr_off);
    // No tag frame: it would have to be patched in after encoding, and plain frames play everywhere.
    lame_set_bWriteVbrTag(lame.get(), 0);
    lame_set_quality(lame.get(), 5);
    if (lame_init_params(lame.get()) < 0) {
        error = "the MP3 encoder refuses " + std::to_string(sampleRate) + " Hz mono";
        return {};
    }
    // LAME's own bound for the worst case: 1.25 times the samples plus 7200 bytes.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200);
    const int encoded = lame_encode_buffer(lame.get(), samples.data(), samples.data(), static_cast<int>(samples.size()),
                                           out.data(), static_cast<int>(out.size()));
    if (encoded < 0) {
        error = "the MP3 encoder failed (" + std::to_string(encoded) + ")";
        return {};
    }
    // Writes behind the bytes already encoded; without it the end of the sound would be missing.
    const int flushed = lame_encode_flush(lame.get(), out.data() + encoded, static_cast<int>(out.size()) - encoded);
    if (flushed < 0) {
        error = "the MP3 encoder failed at the end (" + std::to_string(flushed) + ")";
        return {};
    }
    // Cuts the worst-case buffer down to the bytes written: 22050 samples reserve 27562 + 7200 =
    // 34762.
    out.resize(static_cast<size_t>(encoded) + static_cast<size_t>(flushed));
    return out;
}

} // namespace artpack
