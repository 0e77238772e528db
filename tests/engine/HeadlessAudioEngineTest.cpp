/*
 * Checks the life of a sound in the headless audio engine, where the test itself ends each pass by
 * calling endPass. A sound that ends by itself calls its finish callback and its id then reports
 * Error, as an unknown id does. Stopping a sound makes no such call.
 */
#include "engine/core/HeadlessAudioEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AudioEngine;

TEST(HeadlessAudioEngine, FinishesOnlyBySelfAndLoopOffEndsAfterThePass) {
    engine::HeadlessAudioEngine audio;
    std::vector<std::string> finished;
    const int music = audio.play2d("sounds/bgm.mp3", true, 0.5f);
    const int effect = audio.play2d("sounds/tap.mp3", false, 1.0f);
    ASSERT_NE(music, AudioEngine::INVALID_ID);
    for (const int id : {music, effect}) {
        audio.setFinishCallback(id, [&](int, const std::string& file) { finished.push_back(file); });
    }
    // While looping is on, the end of a pass neither stops the sound nor calls back, so bgm is
    // recorded once, after the second endPass.
    audio.endPass(music);
    EXPECT_EQ(audio.getState(music), AudioEngine::State::Playing);
    audio.setLoop(music, false);
    audio.endPass(music);
    EXPECT_EQ(audio.getState(music), AudioEngine::State::Error);
    audio.stop(effect);
    EXPECT_EQ(finished, (std::vector<std::string>{"sounds/bgm.mp3"}));
    EXPECT_EQ(audio.getState(12345), AudioEngine::State::Error);
    EXPECT_EQ(audio.play2d("", false, 1), AudioEngine::INVALID_ID);
}

TEST(HeadlessAudioEngine, PauseResumeAndVolume) {
    engine::HeadlessAudioEngine audio;
    const int id = audio.play2d("sounds/bgm.mp3", true, 2.0f);
    // The requested volume of 2.0 is clamped to 1.0.
    EXPECT_EQ(audio.find(id)->volume, 1.0f);
    audio.pause(id);
    EXPECT_EQ(audio.getState(id), AudioEngine::State::Paused);
    audio.resume(id);
    EXPECT_EQ(audio.getState(id), AudioEngine::State::Playing);
    EXPECT_TRUE(audio.setCurrentTime(id, 0));
    EXPECT_FALSE(audio.setCurrentTime(99, 0));
}
