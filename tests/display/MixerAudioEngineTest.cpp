/*
 * Runs the audio engine against real decoding and real time. The fixture tests write a short tone
 * to a temporary resource root, start it by its relative name, and pump update() until a finish
 * callback arrives or a deadline passes. The pack tests start and stop each sound of two art
 * packs, and the last test opens the engine under a driver chosen through the environment.
 * Resource roots and process state are shared by the whole process, so the tests set the roots
 * they need and drop the engine before resetting the state.
 */
#include "engine/desktop/MixerAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A mono 16-bit WAV of a tone lasting `seconds`.
void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    // The fraction is cut off: 0.15 seconds at 22050 gives 3307 samples, or 6614 bytes of data.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        data[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    }
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) {
        out.write(reinterpret_cast<const char*>(&v), 4);
    };
    const auto u16 = [&](uint16_t v) {
        out.write(reinterpret_cast<const char*>(&v), 2);
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, so the 0.15 second tone gives 6650.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    // One channel of 16 bits makes a 2-byte frame, so the byte rate below is twice the sample
    // rate. Changing the channels or the sample width means changing the byte rate, the frame size
    // and both chunk sizes together.
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
}

class MixerAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (std::filesystem::temp_directory_path() / ("kobaru-audio-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir_ + "/sounds");
        // The content is WAV despite the name, so these tests need the decoder to go by the bytes
        // and not by the extension.
        writeTone(dir_ + "/sounds/short.mp3", 0.15);
        engine::FileUtils::getInstance().setResourceRoots({dir_});
        audio_ = engine::MixerAudioEngine::open();
        ASSERT_NE(audio_, nullptr);
    }
    void TearDown() override {
        // The engine goes first, while the process state and the sound files are still there. This
        // also runs when SetUp failed to open an engine, where the reset does nothing.
        audio_.reset();
        engine::ProcessState::reset();
        std::filesystem::remove_all(dir_);
    }

    // Polls the engine for up to `seconds` until done() holds.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
        while (SDL_GetTicks64() < end) {
            // The update comes before the check, so a callback it delivers is seen in the same
            // pass. Tests also use a false result as proof that nothing happened for the whole
            // time.
            audio_->update();
            if (done()) {
                return true;
            }
            SDL_Delay(5);
        }
        return false;
    }

    std::string dir_;
    std::unique_ptr<engine::MixerAudioEngine> audio_;
};

using State = engine::AudioEngine::State;

// Each file of a pack's sounds folder, looked at first when told, starts on the engine (muted) and
// stops; how many there are.
size_t startEverySound(engine::MixerAudioEngine& audio, const std::string& packRoot,
                       const std::function<void(const std::filesystem::path&)>& inspect = {}) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(packRoot + "/sounds")) {
        if (inspect) {
            inspect(entry.path());
        }
        const std::string name = "sounds/" + entry.path().filename().string();
        const int id = audio.play2d(name, false, 0.0f);
        // A failed sound is reported by name and the loop goes on, so the returned count is of
        // files found, not of files that played.
        EXPECT_NE(id, engine::AudioEngine::INVALID_ID) << name;
        audio.stop(id);
        ++count;
    }
    return count;
}

} // namespace

TEST_F(MixerAudioEngineTest, ASoundEndsByItselfWithItsFinishCallbackAndStopCallsNone) {
    std::vector<std::string> finished;
    const int ended = audio_->play2d("sounds/short.mp3", false, 1.0f);
    const int stopped = audio_->play2d("sounds/short.mp3", false, 1.0f);
    ASSERT_NE(ended, engine::AudioEngine::INVALID_ID);
    ASSERT_NE(stopped, ended);
    audio_->setFinishCallback(ended, [&](int, const std::string& file) { finished.push_back(file); });
    // If stop() called this, the extra entry would break the exact comparison of the finished list
    // below.
    audio_->setFinishCallback(stopped, [&](int, const std::string&) { finished.push_back("stopped one"); });
    EXPECT_EQ(audio_->getState(ended), State::Playing);
    audio_->stop(stopped);
    EXPECT_EQ(audio_->getState(stopped), State::Error);
    ASSERT_TRUE(waitFor([&] { return !finished.empty(); }, 3.0));
    EXPECT_EQ(finished, std::vector<std::string>{"sounds/short.mp3"});
    EXPECT_EQ(audio_->getState(ended), State::Error) << "an ended sound counts as not playing";
    // An id that was never handed out gives the same state as a stopped or ended one.
    EXPECT_EQ(audio_->getState(12345), State::Error);
    EXPECT_EQ(audio_->play2d("sounds/none.mp3", false, 1.0f), engine::AudioEngine::INVALID_ID);
}

TEST_F(MixerAudioEngineTest, TurningTheLoopOffEndsTheSoundAfterItsCurrentPass) {
    bool finished = false;
    const int id = audio_->play2d("sounds/short.mp3", true, 0.5f);
    audio_->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // 0.4 seconds is more than two passes of the 0.15 second tone, so a callback at the end of
    // each pass would show up here.
    EXPECT_FALSE(waitFor([&] { return finished; }, 0.4)) << "a looping sound goes on";
    EXPECT_EQ(audio_->getState(id), State::Playing);
    audio_->setLoop(id, false);
    EXPECT_TRUE(waitFor([&] { return finished; }, 1.0));
}

TEST_F(MixerAudioEngineTest, APausedSoundWaitsAndResumes) {
    bool finished = false;
    const int id = audio_->play2d("sounds/short.mp3", false, 1.0f);
    audio_->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    audio_->pauseAll();
    EXPECT_EQ(audio_->getState(id), State::Paused);
    // The wait is longer than the whole tone, so a sound that ignored the pause would have
    // finished by now.
    EXPECT_FALSE(waitFor([&] { return finished; }, 0.4));
    audio_->resumeAll();
    EXPECT_EQ(audio_->getState(id), State::Playing);
    EXPECT_TRUE(audio_->setCurrentTime(id, 0));
    EXPECT_FALSE(audio_->setCurrentTime(id, 0.05f)) << "only the start can be sought";
    EXPECT_TRUE(waitFor([&] { return finished; }, 3.0));
}

TEST_F(MixerAudioEngineTest, PreloadReportsOnTheMainThreadAndUncacheStopsTheSound) {
    std::map<std::string, bool> results;
    audio_->preload("sounds/short.mp3", [&](bool ok) { results["short"] = ok; });
    audio_->preload("sounds/none.mp3", [&](bool ok) { results["none"] = ok; });
    // Neither callback may run inside preload() itself, not even for the file that does not exist.
    // They wait in the main thread queue until runPending() is called.
    EXPECT_TRUE(results.empty());
    // Decoded on a worker: a play meanwhile waits for it.
    const int early = audio_->play2d("sounds/short.mp3", false, 0.0f);
    EXPECT_NE(early, engine::AudioEngine::INVALID_ID);
    audio_->stop(early);
    EXPECT_TRUE(waitFor(
        [&] {
            // The test stands in for the main loop here: waitFor() updates the audio, and this
            // call delivers the queued results on the test's own thread.
            engine::MainThreadQueue::getInstance().runPending();
            return results.size() == 2;
        },
        3.0));
    EXPECT_EQ(results, (std::map<std::string, bool>{{"none", false}, {"short", true}}));
    const int id = audio_->play2d("sounds/short.mp3", true, 1.0f);
    // The sound is looping, so it cannot have ended by itself; the Error state below comes from
    // uncache() stopping it.
    audio_->uncache("sounds/short.mp3");
    EXPECT_EQ(audio_->getState(id), State::Error);
}

TEST(MixerAudioEnginePackTest, EverySoundOfTheArtPackDecodes) {
    engine::FileUtils::getInstance().setResourceRoots({KOBARU_ART_PACK_ROOT});
    std::unique_ptr<engine::MixerAudioEngine> audio = engine::MixerAudioEngine::open();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(startEverySound(*audio, KOBARU_ART_PACK_ROOT), 14u);
    audio.reset();
    engine::ProcessState::reset();
}

// The pack laid out as real art arrives holds real MP3 files (LAME's frames, no WAV header): the mixer
// decodes them through mpg123, and each plays for its length and ends by itself.
TEST(MixerAudioEnginePackTest, RealMp3SoundsPlayAndEnd) {
    engine::FileUtils::getInstance().setResourceRoots({KOBARU_PACKED_ART_PACK_ROOT});
    std::unique_ptr<engine::MixerAudioEngine> audio = engine::MixerAudioEngine::open();
    ASSERT_NE(audio, nullptr);
    const size_t count = startEverySound(*audio, KOBARU_PACKED_ART_PACK_ROOT, [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const int first = in.get();
        const int second = in.get();
        // An MPEG audio frame starts with eleven set bits: 0xFF and the top three bits of the next
        // byte. A second byte of 0xFB passes, since 0xFB & 0xE0 is 0xE0. A RIFF header fails on
        // its first byte, and so does an empty file, where get() returns end of file.
        EXPECT_TRUE(first == 0xFF && (second & 0xE0) == 0xE0) << file << " is not an MPEG audio stream";
    });
    EXPECT_EQ(count, 14u);

    // The button sound: a short effect that ends by itself.
    bool finished = false;
    const int id = audio->play2d("sounds/NSE-S431-111.mp3", false, 0.0f);
    ASSERT_NE(id, engine::AudioEngine::INVALID_ID);
    audio->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // This test has no fixture and so no waitFor(); the loop pumps the engine the same way and
    // gives up after five seconds.
    const Uint64 end = SDL_GetTicks64() + 5000;
    while (!finished && SDL_GetTicks64() < end) {
        audio->update();
        SDL_Delay(5);
    }
    EXPECT_TRUE(finished);
    audio.reset();
    engine::ProcessState::reset();
}

// A machine without a sound card: the driver named in the environment cannot open. The player falls
// back to the dummy driver and says so in one line, without ALSA's own messages.
TEST(MixerAudioEngineOpen, ADriverThatCannotOpenFallsBackToSilenceInOneLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv() below may invalidate the pointer that getenv() returned.
    const std::string previous = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<engine::MixerAudioEngine> audio = engine::MixerAudioEngine::open();
    const std::string output = ::testing::internal::GetCapturedStderr();
    // The variable is put back before the first assertion, because a failed ASSERT or a skip
    // leaves the test at once and later tests in this process would inherit "alsa".
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_NE(audio, nullptr) << output;
    if (audio->driver() != "dummy") {
        GTEST_SKIP() << "this machine has a sound card (" << audio->driver() << ")";
    }
    EXPECT_NE(output.find("playing silently"), std::string::npos) << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    audio.reset();
    engine::ProcessState::reset();
}
