/*
 * Turns whole sound files into PCM in the device's format and mixes them on numbered channels.
 * load() decodes and converts up front, so playing needs only a pointer to the chunk and a byte
 * position. The main thread changes channels_ under SDL's device lock, while the device's thread
 * enters through fill() and advances the same channels in mix(). A channel is busy while its chunk
 * is set: play() sets it, and halt(), a due expire() or the end of an unlooped pass clears it.
 */
#include "engine/desktop/SdlMixer.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
// Must match kFormat: lengthMs() counts bytes with it.
constexpr int kBytesPerSample = 2;
constexpr Uint16 kDeviceSamples = 1024;

struct Decoded {
    // The MP3 decoder leaves this default, having asked for 16-bit samples; decodeWav() replaces
    // it with the file's own format.
    SDL_AudioFormat format = kFormat;
    int channels = 0;
    int frequency = 0;
    std::vector<uint8_t> pcm;
};

// Bytes 4 to 7 hold the RIFF size and are not compared. The length check keeps both compares
// inside the data.
bool isWav(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

bool decodeWav(const std::vector<uint8_t>& bytes, Decoded& out, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wave{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream itself, on failure as well.
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &wave, &samples, &length) == nullptr) {
        error = SDL_GetError();
        return false;
    }
    out.format = wave.format;
    out.channels = wave.channels;
    out.frequency = wave.freq;
    out.pcm.assign(samples, samples + length);
    SDL_FreeWAV(samples);
    return true;
}

bool decodeMp3(const std::vector<uint8_t>& bytes, Decoded& out, std::string& error) {
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, &status), &mpg123_delete);
    if (decoder == nullptr) {
        error = mpg123_plain_strerror(status);
        return false;
    }
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit samples at the file's own rate; SDL converts the rest.
    mpg123_format_none(decoder.get());
    // After format_none the decoder accepts no output at all, so each rate it supports is allowed
    // again, in 16 bits only.
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(decoder.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(decoder.get()) != MPG123_OK ||
        mpg123_feed(decoder.get(), bytes.data(), bytes.size()) != MPG123_OK) {
        error = mpg123_strerror(decoder.get());
        return false;
    }
    std::vector<uint8_t> block(16384);
    for (;;) {
        size_t done = 0;
        status = mpg123_read(decoder.get(), block.data(), block.size(), &done);
        // Appended before the status is looked at, since the call that reports the end can still
        // deliver samples.
        out.pcm.insert(out.pcm.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(done));
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder.get(), &rate, &channels, &encoding);
            out.frequency = static_cast<int>(rate);
            out.channels = channels;
        } else if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
            break;
        } else if (status != MPG123_OK) {
            error = mpg123_strerror(decoder.get());
            return false;
        }
    }
    // Data that is not MPEG audio can run to its end without an error, but then no format or no
    // samples were found.
    if (out.channels == 0 || out.pcm.empty()) {
        error = "no MPEG audio frames";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlMixer> SdlMixer::open(int frequency, int channelCount) {
    std::unique_ptr<SdlMixer> mixer(new SdlMixer(channelCount));
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = kFormat;
    wanted.channels = 2;
    wanted.samples = kDeviceSamples;
    wanted.callback = &SdlMixer::fill;
    // The device keeps this raw address, so the mixer must stay where it is on the heap; moving
    // the unique_ptr does not move it.
    wanted.userdata = mixer.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &mixer->deviceFormat_, 0);
    if (mixer->device_ == 0) {
        return nullptr;
    }
    // SDL opens a device paused. Callbacks start only here, once device_ and deviceFormat_ are
    // filled in.
    SDL_PauseAudioDevice(mixer->device_, 0);
    return mixer;
}

SdlMixer::~SdlMixer() {
    if (device_ == 0) {
        return;
    }
    if (closeDevice_) {
        SDL_CloseAudioDevice(device_);
    } else {
        // Paused, the device asks this mixer for nothing more.
        SDL_PauseAudioDevice(device_, 1);
    }
}

// Whatever lacks a WAV header is tried as MP3. Of the mixer's state only deviceFormat_ is read,
// which stays fixed after open().
std::unique_ptr<SdlMixer::Chunk> SdlMixer::load(const std::vector<uint8_t>& bytes, std::string& error) const {
    if (bytes.empty() || bytes.size() > INT32_MAX) {
        error = "an empty or oversized file";
        return nullptr;
    }
    Decoded decoded;
    if (!(isWav(bytes) ? decodeWav(bytes, decoded, error) : decodeMp3(bytes, decoded, error))) {
        return nullptr;
    }
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(decoded.format, static_cast<Uint8>(decoded.channels), decoded.frequency,
                           deviceFormat_.format, deviceFormat_.channels, deviceFormat_.freq),
        &SDL_FreeAudioStream);
    if (stream == nullptr ||
        SDL_AudioStreamPut(stream.get(), decoded.pcm.data(), static_cast<int>(decoded.pcm.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>();
    chunk->pcm.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
    const int got = SDL_AudioStreamGet(stream.get(), chunk->pcm.data(), static_cast<int>(chunk->pcm.size()));
    chunk->pcm.resize(static_cast<size_t>(std::max(got, 0)));
    return chunk;
}

// Replaces whatever the channel played and keeps only its volume. Pause and pending halt are
// reset, so expire() must come after play(), while setVolume() may come before.
void SdlMixer::play(int channel, const Chunk* chunk, bool loop) {
    if (!valid(channel)) {
        return;
    }
    SDL_LockAudioDevice(device_);
    channels_[static_cast<size_t>(channel)] =
        Channel{chunk, 0, loop, false, channels_[static_cast<size_t>(channel)].volume, 0};
    SDL_UnlockAudioDevice(device_);
}

// Once this returns, the device's thread no longer reads the halted chunks, so their owner may
// free them. A channel number past the end matches nothing.
void SdlMixer::halt(int channel) {
    SDL_LockAudioDevice(device_);
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channel < 0 || static_cast<int>(i) == channel) {
            channels_[i].chunk = nullptr;
        }
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlMixer::pause(int channel) {
    if (valid(channel)) {
        SDL_LockAudioDevice(device_);
        channels_[static_cast<size_t>(channel)].paused = true;
        SDL_UnlockAudioDevice(device_);
    }
}

void SdlMixer::resume(int channel) {
    if (valid(channel)) {
        SDL_LockAudioDevice(device_);
        channels_[static_cast<size_t>(channel)].paused = false;
        SDL_UnlockAudioDevice(device_);
    }
}

void SdlMixer::setVolume(int channel, float volume) {
    if (valid(channel)) {
        // Scales to SDL's integer range, whose maximum is 128: 0.5 becomes 64.
        const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
        SDL_LockAudioDevice(device_);
        channels_[static_cast<size_t>(channel)].volume = level;
        SDL_UnlockAudioDevice(device_);
    }
}

void SdlMixer::expire(int channel, uint32_t milliseconds) {
    if (valid(channel)) {
        // Never 0, which means no halt.
        const uint32_t at = milliseconds == 0 ? 0 : std::max<uint32_t>(SDL_GetTicks() + milliseconds, 1);
        SDL_LockAudioDevice(device_);
        channels_[static_cast<size_t>(channel)].haltAt = at;
        SDL_UnlockAudioDevice(device_);
    }
}

// A paused channel still counts as playing.
bool SdlMixer::playing(int channel) const {
    if (!valid(channel)) {
        return false;
    }
    SDL_LockAudioDevice(device_);
    const Channel& state = channels_[static_cast<size_t>(channel)];
    // A halt that is due counts even before the device's thread has come round to it.
    const bool on =
        state.chunk != nullptr && (state.haltAt == 0 || SDL_TICKS_PASSED(SDL_GetTicks(), state.haltAt) == 0);
    SDL_UnlockAudioDevice(device_);
    return on;
}

uint32_t SdlMixer::lengthMs(const Chunk& chunk) const {
    const uint64_t bytesPerSecond =
        static_cast<uint64_t>(deviceFormat_.freq) * deviceFormat_.channels * kBytesPerSample;
    // At 44100 Hz stereo a second is 176400 bytes, so 88200 bytes last 500 ms. The product is
    // 64-bit because 32 bits would overflow from about 4.3 MB of samples.
    return bytesPerSecond == 0 ? 0 : static_cast<uint32_t>(uint64_t{chunk.pcm.size()} * 1000 / bytesPerSecond);
}

// SDL calls this on the device's thread with the device lock held, so mix() takes no lock itself.
void SdlMixer::fill(void* self, Uint8* stream, int length) {
    static_cast<SdlMixer*>(self)->mix(stream, length);
}

void SdlMixer::mix(Uint8* stream, int length) {
    // Channels are added onto the buffer, so it must start silent; what no channel fills stays
    // silence.
    std::memset(stream, deviceFormat_.silence, static_cast<size_t>(length));
    const uint32_t now = SDL_GetTicks();
    for (Channel& channel : channels_) {
        // Checked before the pause, so a paused channel expires too. Halts take effect at the
        // start of a block.
        if (channel.chunk != nullptr && channel.haltAt != 0 && SDL_TICKS_PASSED(now, channel.haltAt)) {
            channel.chunk = nullptr;
        }
        // An empty chunk must be skipped: its looping pass would add zero bytes for ever and never
        // leave the loop below.
        if (channel.chunk == nullptr || channel.paused || channel.chunk->pcm.empty()) {
            continue;
        }
        const std::vector<uint8_t>& pcm = channel.chunk->pcm;
        size_t written = 0;
        // A loop shorter than the block wraps inside it: with 3000 bytes of sound and a 4096-byte
        // block, the parts are 3000 and 1096, and the next block starts at position 1096.
        while (written < static_cast<size_t>(length)) {
            const size_t part = std::min(static_cast<size_t>(length) - written, pcm.size() - channel.position);
            SDL_MixAudioFormat(stream + written, pcm.data() + channel.position, deviceFormat_.format,
                               static_cast<Uint32>(part), channel.volume);
            written += part;
            channel.position += part;
            if (channel.position < pcm.size()) {
                continue;
            }
            // Rewinding at once keeps the position below the chunk's size, so the next part is
            // never empty.
            channel.position = 0;
            if (!channel.loop) {
                channel.chunk = nullptr;
                break;
            }
        }
    }
}

} // namespace engine
