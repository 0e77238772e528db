/*
 * Exercises the audio manager against an engine that makes no sound but keeps the state of each
 * one, and against a settings file in a temporary directory. Tests act through the manager and
 * then ask the engine what is playing, paused or gone, so the manager's bookkeeping is checked
 * against the engine's. Finishing a sound is simulated with endPass(). A file layer that counts
 * writes shows when a setting reaches the file, and restart() shows what survives in it. Music is
 * a single current sound with a remembered file; effects are a list of ids.
 */
#include "services/AudioManager.h"

#include "engine/core/FileLayer.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/UserDefault.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using engine::AudioEngine;
using engine::HeadlessAudioEngine;
using engine::UserDefault;

namespace {

constexpr const char* kMusicA = "sounds/NSR-468-18.mp3";
constexpr const char* kMusicB = "sounds/NSF-158-16.mp3";
constexpr const char* kButton = "sounds/NSE-S431-111.mp3";
constexpr const char* kEating = "sounds/NSE-S441-029.mp3";

// The real file system, counting how often the settings file is written.
class CountingFileLayer : public engine::FileLayer {
public:
    ReadResult read(const std::string& path, std::string& contents) override { return system().read(path, contents); }
    bool writeSynced(const std::string& path, std::string_view bytes) override {
        // Counted before the call, so an attempt that fails counts too. Creating a file counts in
        // the same way, because a setting may reach the file by either route.
        ++writes;
        return system().writeSynced(path, bytes);
    }
    CreateResult createSynced(const std::string& path, std::string_view bytes) override {
        ++writes;
        return system().createSynced(path, bytes);
    }
    bool rename(const std::string& from, const std::string& to) override { return system().rename(from, to); }
    bool syncDirectory(const std::string& directory) override { return system().syncDirectory(directory); }
    bool remove(const std::string& path) override { return system().remove(path); }

    int writes = 0;
};

class AudioManagerTest : public ::testing::Test {
protected:
    // Settings file, file layer and engine are in place before a test's first audio() call, so the
    // manager starts from an empty file and plays into the recording engine.
    void SetUp() override {
        UserDefault::getInstance().setFilePath(directory.file("settings.txt"));
        UserDefault::getInstance().setFileLayer(&files);
        auto recording = std::make_unique<HeadlessAudioEngine>();
        // Taken before ownership moves to AudioEngine on the next line. The pointer does not own
        // the engine and is good only while that engine stays installed.
        sounds = recording.get();
        AudioEngine::install(std::move(recording));
    }

    AudioManager& audio() { return AudioManager::getInstance(); }
    // Asks the engine and not the manager, so the tests see what would really be heard.
    bool isPlaying(int id) const { return sounds->getState(id) == AudioEngine::State::Playing; }
    bool isPaused(int id) const { return sounds->getState(id) == AudioEngine::State::Paused; }
    // Imitates a new process: the manager is dropped and the settings are pointed at the same file
    // again, so the next audio() call builds a manager from what was saved.
    void restart() {
        AudioManager::destroyInstance();
        UserDefault::getInstance().setFilePath(directory.file("settings.txt"));
    }

    TempDirectory directory;
    CountingFileLayer files;
    HeadlessAudioEngine* sounds = nullptr;
    // Declared last and so destroyed first, while the file layer and the directory that the
    // settings refer to still exist. Keep it below them.
    FreshProcessState freshState;
};

TEST_F(AudioManagerTest, SettingsDefaultToOnAndFullVolume) {
    EXPECT_TRUE(audio().getAudio());
    EXPECT_TRUE(audio().getBgm());
    EXPECT_TRUE(audio().getSfx());
    EXPECT_FLOAT_EQ(audio().getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getBgmVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getSfxVolume(), 1.0f);
    EXPECT_EQ(audio().getBgmId(), AudioManager::NO_SOUND);
}

TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndSwitchingOnStartsNoMusic) {
    audio().setAudio(false);
    EXPECT_EQ(audio().playBgm(kMusicA, true), AudioManager::NO_SOUND);
    EXPECT_EQ(audio().playSfx(kButton, false), AudioManager::NO_SOUND);
    audio().setAudio(true);
    // A request refused while the sound was off is not remembered, so switching on has nothing to
    // start.
    EXPECT_TRUE(sounds->playedFiles().empty());
}

TEST_F(AudioManagerTest, MusicOrEffectsSwitchedOffPlayNothingOfThatKind) {
    audio().setBgm(false);
    EXPECT_EQ(audio().playBgm(kMusicA, true), AudioManager::NO_SOUND);
    EXPECT_NE(audio().playSfx(kButton, false), AudioManager::NO_SOUND);
    audio().setSfx(false);
    EXPECT_EQ(audio().playSfx(kButton, false), AudioManager::NO_SOUND);
    // Only the effect played between the two switches reached the engine; the two switches work
    // independently.
    EXPECT_EQ(sounds->playedFiles(), std::vector<std::string>{kButton});
}

TEST_F(AudioManagerTest, TheMusicThatIsPlayingIsNotRestarted) {
    const int id = audio().playBgm(kMusicA, true);
    // Moves the music away from its start, so that a restart would show as a lost position.
    sounds->setCurrentTime(id, 12.0f);
    EXPECT_EQ(audio().playBgm(kMusicA, true), id);
    EXPECT_EQ(sounds->playedFiles().size(), 1u);
    EXPECT_FLOAT_EQ(sounds->find(id)->position, 12.0f);
    EXPECT_TRUE(sounds->find(id)->loop);
    EXPECT_FLOAT_EQ(sounds->find(id)->volume, audio().getBgmVolume());
}

TEST_F(AudioManagerTest, PausedMusicAskedForAgainStartsOverFromTheBeginning) {
    const int id = audio().playBgm(kMusicA, true);
    sounds->setCurrentTime(id, 12.0f);
    // NO_SOUND in place of an id means the current music.
    audio().pauseBgm(AudioManager::NO_SOUND, true);
    // The id stays the same: the paused sound is taken back to its beginning rather than played as
    // a new one.
    EXPECT_EQ(audio().playBgm(kMusicA, true), id);
    EXPECT_TRUE(isPlaying(id));
    EXPECT_FLOAT_EQ(sounds->find(id)->position, 0.0f);
}

TEST_F(AudioManagerTest, SwitchingMusicStopsAndUncachesTheOldOneFirst) {
    const int a = audio().playBgm(kMusicA, true);
    // Taken while the first music is cached, so its absence after the change proves that it was
    // released.
    ASSERT_TRUE(sounds->preloadedFiles().count(kMusicA));
    const int b = audio().playBgm(kMusicB, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(sounds->find(a), nullptr);
    EXPECT_FALSE(sounds->preloadedFiles().count(kMusicA));
    EXPECT_TRUE(sounds->preloadedFiles().count(kMusicB));
    EXPECT_TRUE(isPlaying(b));
    EXPECT_EQ(audio().getBgmFile(), kMusicB);
}

// The engine forgets a sound that was stopped or has ended; resuming it would stay silent.
TEST_F(AudioManagerTest, MusicSwitchedOffAndOnPlaysAgain) {
    const int first = audio().playBgm(kMusicA, true);
    // Switching off stops the sound but keeps the file name, which is what lets switching on play
    // it again. Compare stopAll(), which forgets both.
    audio().setBgm(false);
    EXPECT_EQ(sounds->find(first), nullptr);
    EXPECT_EQ(audio().getBgmFile(), kMusicA);
    audio().setBgm(true);
    // Asks for the current id, because the replay is a new sound and the first id is no longer
    // known to the engine. The loop setting has to be carried over as well.
    EXPECT_TRUE(isPlaying(audio().getBgmId()));
    EXPECT_TRUE(sounds->find(audio().getBgmId())->loop);
}

TEST_F(AudioManagerTest, EndedMusicAskedForAgainPlaysAgain) {
    const int first = audio().playBgm(kMusicA, false);
    // Ends the music behind the manager's back. The file it remembers is still the one asked for,
    // so it must look at the engine's state before deciding that there is nothing to do.
    sounds->endPass(first);
    const int again = audio().playBgm(kMusicA, false);
    EXPECT_TRUE(isPlaying(again));
}

TEST_F(AudioManagerTest, EffectsLeaveTheListWhenTheyFinish) {
    const int button = audio().playSfx(kButton, false);
    const int eating = audio().playSfx(kEating, true);
    EXPECT_EQ(audio().getSfxList().size(), 2u);
    // No call to the manager follows: the entry has to leave the list because the engine reports
    // the end.
    sounds->endPass(button);
    ASSERT_EQ(audio().getSfxList().size(), 1u);
    // The first half of an entry is the sound's id.
    EXPECT_EQ(audio().getSfxList().front().first, eating);

    // A looping effect starts over at the end of a pass until its loop is switched off.
    sounds->endPass(eating);
    EXPECT_EQ(audio().getSfxList().size(), 1u);
    audio().loopSfx(eating, false);
    sounds->endPass(eating);
    EXPECT_TRUE(audio().getSfxList().empty());
}

TEST_F(AudioManagerTest, MusicFinishingLeavesTheEffectsAlone) {
    audio().playSfx(kButton, false);
    // The music ends through the same engine as the effects, and its end must not take an effect
    // off the list.
    sounds->endPass(audio().playBgm(kMusicA, false));
    EXPECT_EQ(audio().getSfxList().size(), 1u);
}

TEST_F(AudioManagerTest, StoppingEffects) {
    const int button = audio().playSfx(kButton, false);
    const int eating = audio().playSfx(kEating, true);
    const int music = audio().playBgm(kMusicA, true);

    audio().stopSfx(music); // not an effect: nothing happens
    EXPECT_TRUE(isPlaying(music));
    EXPECT_EQ(audio().getSfxList().size(), 2u);

    audio().stopSfx(button);
    EXPECT_EQ(sounds->find(button), nullptr);
    EXPECT_EQ(audio().getSfxList().size(), 1u);

    // For effects NO_SOUND means the whole list; the music keeps playing.
    audio().stopSfx(AudioManager::NO_SOUND);
    EXPECT_EQ(sounds->find(eating), nullptr);
    EXPECT_TRUE(audio().getSfxList().empty());
    EXPECT_TRUE(isPlaying(music));
}

TEST_F(AudioManagerTest, LoopSwitchIgnoresUnlistedSounds) {
    const int music = audio().playBgm(kMusicA, true);
    // The id is valid in the engine but not in the list of effects, so the music must go on
    // looping.
    audio().loopSfx(music, false);
    EXPECT_TRUE(sounds->find(music)->loop);
}

TEST_F(AudioManagerTest, StopAllForgetsTheMusicAndTheEffects) {
    const int music = audio().playBgm(kMusicA, true);
    audio().playSfx(kButton, false);
    audio().stopAll();
    EXPECT_EQ(sounds->find(music), nullptr);
    EXPECT_EQ(audio().getBgmId(), AudioManager::NO_SOUND);
    // With the file forgotten as well, there is no music left to bring back.
    EXPECT_EQ(audio().getBgmFile(), "");
    EXPECT_TRUE(audio().getSfxList().empty());
}

TEST_F(AudioManagerTest, SoftPauseIsUndoneByAnyResume) {
    const int music = audio().playBgm(kMusicA, true);
    const int effect = audio().playSfx(kEating, true);
    // The argument picks the kind of pause: true is the soft one, which an unforced resume may
    // end.
    audio().pauseAll(true);
    EXPECT_TRUE(isPaused(music));
    EXPECT_TRUE(isPaused(effect));
    audio().resumeAll(false);
    EXPECT_TRUE(isPlaying(music));
    EXPECT_TRUE(isPlaying(effect));
}

TEST_F(AudioManagerTest, HardPauseIsUndoneOnlyByAForcedResume) {
    const int music = audio().playBgm(kMusicA, true);
    const int effect = audio().playSfx(kEating, true);
    // False makes the pause hard: resumeAll(false) leaves both sounds paused, and only
    // resumeAll(true) starts them.
    audio().pauseAll(false);
    audio().resumeAll(false);
    EXPECT_TRUE(isPaused(music));
    EXPECT_TRUE(isPaused(effect));
    audio().resumeAll(true);
    EXPECT_TRUE(isPlaying(music));
    EXPECT_TRUE(isPlaying(effect));
}

TEST_F(AudioManagerTest, PausingOneEffectLeavesTheOthers) {
    const int first = audio().playSfx(kEating, true);
    const int second = audio().playSfx(kButton, true);
    audio().pauseSfx(first, true);
    EXPECT_TRUE(isPaused(first));
    EXPECT_TRUE(isPlaying(second));
    // An unforced resume is enough here, because the effect was paused softly.
    audio().resumeSfx(first, false);
    EXPECT_TRUE(isPlaying(first));
}

TEST_F(AudioManagerTest, VolumesApplyToWhatIsPlaying) {
    const int music = audio().playBgm(kMusicA, true);
    const int effect = audio().playSfx(kEating, true);
    // The master volume is written over the music and effects volumes; it is not a factor. That is
    // why an effects volume of 0.5 set afterwards is heard as 0.5 and not as 0.25 * 0.5 = 0.125.
    audio().setVolume(0.25f, false);
    EXPECT_FLOAT_EQ(sounds->find(music)->volume, 0.25f);
    EXPECT_FLOAT_EQ(sounds->find(effect)->volume, 0.25f);
    audio().setSfxVolume(0.5f, false);
    EXPECT_FLOAT_EQ(sounds->find(music)->volume, 0.25f);
    EXPECT_FLOAT_EQ(sounds->find(effect)->volume, 0.5f);
    // A new effect starts at the current effects volume, so the setting reaches beyond what was
    // playing when it changed.
    EXPECT_FLOAT_EQ(sounds->find(audio().playSfx(kButton, false))->volume, 0.5f);
}

TEST_F(AudioManagerTest, SwitchingSoundOffStopsEverything) {
    const int music = audio().playBgm(kMusicA, true);
    const int effect = audio().playSfx(kEating, true);
    audio().setAudio(false);
    EXPECT_EQ(sounds->find(music), nullptr);
    EXPECT_EQ(sounds->find(effect), nullptr);
}

TEST_F(AudioManagerTest, SwitchingEffectsOffStopsOnlyEffects) {
    const int music = audio().playBgm(kMusicA, true);
    const int effect = audio().playSfx(kEating, true);
    audio().setSfx(false);
    EXPECT_TRUE(isPlaying(music));
    EXPECT_EQ(sounds->find(effect), nullptr);
}

// The cases run in order on one manager. `unchanged` repeats the default, on or 1.0, and must
// write nothing; `changed` alters one setting and must write once. Sound is off from the first
// case onwards, so the later setters have to save even then.
TEST_F(AudioManagerTest, SettersWriteOnlyWhenTheValueChanges) {
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> unchanged;
        std::function<void(AudioManager&)> changed;
    };
    const Case cases[] = {
        {"audio", [](AudioManager& a) { a.setAudio(true); },
         [](AudioManager& a) {
             a.setAudio(false);
         }},
        {"bgm", [](AudioManager& a) { a.setBgm(true); },
         [](AudioManager& a) {
             a.setBgm(false);
         }},
        {"sfx", [](AudioManager& a) { a.setSfx(true); },
         [](AudioManager& a) {
             a.setSfx(false);
         }},
        {"bgm volume", [](AudioManager& a) { a.setBgmVolume(1.0f, true); },
         [](AudioManager& a) {
             a.setBgmVolume(0.5f, true);
         }},
        {"sfx volume", [](AudioManager& a) { a.setSfxVolume(1.0f, true); },
         [](AudioManager& a) {
             a.setSfxVolume(0.5f, true);
         }},
    };
    // Builds the manager before any counting starts.
    audio();
    for (const Case& c : cases) {
        // Reset for each case, so the counts below belong to this setter alone.
        files.writes = 0;
        c.unchanged(audio());
        EXPECT_EQ(files.writes, 0) << c.name;
        c.changed(audio());
        EXPECT_EQ(files.writes, 1) << c.name;
    }
}

TEST_F(AudioManagerTest, VolumeWithoutSaveWritesNothingUntilItIsSaved) {
    audio().setVolume(0.3f, false);
    EXPECT_EQ(files.writes, 0);
    audio().setVolume(0.3f, true); // in memory already, but not yet in the file
    EXPECT_EQ(files.writes, 3);    // master, music and effects volume, each flushed at once
    // Memory and file now agree on 0.3, so saving again costs no write.
    audio().setVolume(0.3f, true);
    EXPECT_EQ(files.writes, 3);
    audio().setSfxVolume(0.8f, false);
    audio().setSfxVolume(0.8f, true);
    // 3 + 1: an effects volume is a single key, unlike the master volume with its three.
    EXPECT_EQ(files.writes, 4);
    restart();
    // The effects volume saved last, 0.8, stands over the 0.3 that the master volume had written
    // to the same key.
    EXPECT_FLOAT_EQ(audio().getVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio().getBgmVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio().getSfxVolume(), 0.8f);
}

TEST_F(AudioManagerTest, SettingsAreThePlainKeysOfTheSettingsFile) {
    // These two keys are written before the first audio() call, so the manager has to pick them up
    // when it is built.
    UserDefault& file = UserDefault::getInstance();
    file.setBoolForKey("KEY_AUDIO_SFX", false);
    file.setFloatForKey("KEY_AUDIO_BGM_VOLUME", 0.7f);
    EXPECT_FALSE(audio().getSfx());
    EXPECT_FLOAT_EQ(audio().getBgmVolume(), 0.7f);

    audio().setBgm(false);
    // Replaces the 0.7 loaded for the music too, hence 0.4 under both keys below. The effects
    // volume is set afterwards, or it would be overwritten in the same way.
    audio().setVolume(0.4f, true);
    audio().setSfxVolume(0.2f, true);
    audio().setAudio(false);
    // The defaults passed here differ from the values expected, so a key missing from the file
    // fails the check.
    EXPECT_FALSE(file.getBoolForKey("KEY_AUDIO", true));
    EXPECT_FALSE(file.getBoolForKey("KEY_AUDIO_BGM", true));
    EXPECT_FLOAT_EQ(file.getFloatForKey("KEY_AUDIO_VOLUME", 1.0f), 0.4f);
    EXPECT_FLOAT_EQ(file.getFloatForKey("KEY_AUDIO_BGM_VOLUME", 1.0f), 0.4f);
    EXPECT_FLOAT_EQ(file.getFloatForKey("KEY_AUDIO_SFX_VOLUME", 1.0f), 0.2f);
}

TEST_F(AudioManagerTest, SavedSettingsComeBackAfterARestart) {
    audio().setBgm(false);
    audio().setSfx(false);
    // Saves 0.4 under the music and effects keys as well, although both kinds are switched off by
    // now.
    audio().setVolume(0.4f, true);
    audio().setAudio(false);
    restart();
    EXPECT_FALSE(audio().getAudio());
    EXPECT_FALSE(audio().getBgm());
    EXPECT_FALSE(audio().getSfx());
    EXPECT_FLOAT_EQ(audio().getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio().getBgmVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio().getSfxVolume(), 0.4f);
}

} // namespace

TEST_F(AudioManagerTest, DestroyingTheManagerStopsEverySound) {
    const int music = audio().playBgm(kMusicA, true);
    // Looped, so that it cannot have ended by itself before the check.
    const int effect = audio().playSfx(kButton, true);
    ASSERT_TRUE(isPlaying(music));
    // The engine outlives the manager, so it can still be asked about both sounds afterwards.
    AudioManager::destroyInstance();
    EXPECT_FALSE(isPlaying(music));
    EXPECT_FALSE(isPlaying(effect));
}
