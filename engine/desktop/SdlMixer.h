#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sounds played on numbered channels of one SDL audio device: SDL converts and mixes, libmpg123
// decodes MP3 and SDL itself WAV. Only what the game's audio engine needs, so that the player loads no
// codec library for formats it never plays.
//
// Every call is for the main thread; the device's thread only reads the channels under SDL's device lock.
class SdlMixer {
public:
    // Samples in the device's format, interleaved.
    struct Chunk {
        std::vector<uint8_t> pcm;
    };

    // Null, with SDL_GetError() set, when the device does not open.
    static std::unique_ptr<SdlMixer> open(int frequency, int channelCount);
    // Closes the device, unless leaveDeviceToProcessExit() was called: then it only pauses it.
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // A WAV or MP3 file in the device's format; null, with the reason in `error`.
    std::unique_ptr<Chunk> load(const std::vector<uint8_t>& bytes, std::string& error) const;

    // Plays `chunk` (which must outlive its playing) from its start on `channel`; a loop repeats for ever.
    void play(int channel, const Chunk* chunk, bool loop);
    // -1 halts every channel.
    void halt(int channel);
    void pause(int channel);
    void resume(int channel);
    // 0 (silent) to 1.
    void setVolume(int channel, float volume);
    // Halts the channel once `milliseconds` have passed; 0 cancels a halt asked for earlier.
    void expire(int channel, uint32_t milliseconds);
    bool playing(int channel) const;
    // Milliseconds of one pass of `chunk`.
    uint32_t lengthMs(const Chunk& chunk) const;

    // Closing the device waits for SDL to drain its buffers; at the process's end that wait is skipped.
    void leaveDeviceToProcessExit() { closeDevice_ = false; }

private:
    struct Channel {
        const Chunk* chunk = nullptr;
        size_t position = 0;
        bool loop = false;
        bool paused = false;
        int volume = SDL_MIX_MAXVOLUME;
        // SDL_GetTicks() at which the channel halts; 0 for never.
        uint32_t haltAt = 0;
    };

    explicit SdlMixer(int channelCount) : channels_(static_cast<size_t>(channelCount)) {}
    static void fill(void* self, Uint8* stream, int length);
    void mix(Uint8* stream, int length);
    bool valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels_.size()); }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceFormat_{};
    std::vector<Channel> channels_;
    bool closeDevice_ = true;
};

} // namespace engine
