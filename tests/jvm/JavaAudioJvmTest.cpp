/*
 * Tests the audio engine that plays through a Java class, with a double that writes down each
 * request and sends its reports from another thread. A request goes from audio_ to Java and comes
 * back as a line of text from takeCalls. A report goes the other way: the double sends it, it
 * waits in the main thread's queue, and runMainThread delivers it to the callback. The tests look
 * between those last two steps to see that no callback has run early.
 */
#include "HostJvmFixture.h"
#include "JavaTestDouble.h"

#include "engine/android/JavaAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::AudioEngine;

const JavaTestDouble player("com/velmora/gameengine/EngineAudio");

// The tests run the queue right after this, so they rely on the report being queued by the time
// the call returns.
void finishOnPlayerThread(int id) {
    player.call("finishOnOtherThread", id);
}

// Taking the lines also empties the record, which is why some tests call this and ignore the
// result: later expectations then start from nothing.
std::vector<std::string> takeCalls() {
    return player.takeCalls();
}

// The engine's sound on the app's Java side: a Java test double in place of the phone's player.
class JavaAudioJvmTest : public HostJvmFixture {
protected:
    // The natives and the main thread's id come first, since reports from Java depend on both. The
    // sound files must exist before a test plays them, because a missing file is refused before
    // Java is asked. The double lives on in the VM between tests, so its record and settings are
    // reset here.
    void setUpOnJava() override {
        loadHostNatives();
        assets_.write("sounds/tap.ogg", "tap");
        assets_.write("sounds/theme.ogg", "theme");
        // The root ends in a slash, so "sounds/tap.ogg" resolves to the same full path that path()
        // builds for the expected calls.
        engine::FileUtils::getInstance().setResourceRoots({assets_.path() + "/"});
        player.call("reset");
        audio_ = engine::JavaAudioEngine::create(TestJavaVm::env());
        ASSERT_NE(audio_, nullptr);
    }

    // Runs after a skipped set-up too, when audio_ is still null; resetting it is then harmless.
    // The engine goes before the state it works on is reset.
    void TearDown() override {
        audio_.reset();
        engine::ProcessState::reset();
    }

    std::string path(const std::string& name) const { return assets_.file(name); }
    static void runMainThread() { engine::MainThreadQueue::getInstance().runPending(); }

    TempDirectory assets_;
    std::unique_ptr<engine::JavaAudioEngine> audio_;
};

TEST_F(JavaAudioJvmTest, ASoundThatEndsFinishesOnTheMainThread) {
    // Java gets the resolved path, while the finish callback further down gets the name as it was
    // passed to play2d.
    const int id = audio_->play2d("sounds/tap.ogg", false, 0.5f);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"play(" + std::to_string(id) + ", " + path("sounds/tap.ogg") + ", false, 0.5)"});
    EXPECT_EQ(audio_->getState(id), AudioEngine::State::Playing);
    std::vector<std::string> finished;
    const std::thread::id mainThread = std::this_thread::get_id();
    audio_->setFinishCallback(id, [&](int which, const std::string& file) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        finished.push_back(std::to_string(which) + " " + file);
    });

    finishOnPlayerThread(id);
    EXPECT_TRUE(finished.empty()) << "the player's thread never runs game code";
    EXPECT_EQ(audio_->getState(id), AudioEngine::State::Playing) << "until the main thread hears of it";
    runMainThread();
    EXPECT_EQ(finished, std::vector<std::string>{std::to_string(id) + " sounds/tap.ogg"});
    EXPECT_EQ(audio_->getState(id), AudioEngine::State::Error) << "an ended sound is no longer playing";

    // A second report of the same sound, or of one never played, changes nothing.
    finishOnPlayerThread(id);
    finishOnPlayerThread(12345);
    runMainThread();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(JavaAudioJvmTest, EveryRequestOfASoundReachesJavaOnce) {
    const int id = audio_->play2d("sounds/theme.ogg", true, 1.0f);
    ASSERT_NE(id, AudioEngine::INVALID_ID);
    // Drops the play line, so that the list below holds only what follows it.
    takeCalls();
    const std::string s = std::to_string(id);
    audio_->pause(id);
    audio_->pause(id);
    EXPECT_EQ(audio_->getState(id), AudioEngine::State::Paused);
    audio_->resume(id);
    audio_->resume(id);
    audio_->setLoop(id, false);
    // Volume is clamped before it is sent: 2.5 arrives in Java as 1.0.
    audio_->setVolume(id, 2.5f);
    audio_->setVolume(id, 0.25f);
    EXPECT_TRUE(audio_->setCurrentTime(id, 1.5f));
    // A negative time is refused with false and sends nothing, so the list has a single seek.
    EXPECT_FALSE(audio_->setCurrentTime(id, -1.0f));
    bool finished = false;
    audio_->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    audio_->stop(id);
    audio_->stop(id);
    // The sound is already stopped, so neither this pause nor the volume after it may reach Java.
    audio_->pause(id);
    audio_->setVolume(id, 0.5f);
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"pause(" + s + ")", "resume(" + s + ")", "setLoop(" + s + ", false)",
                                        "setVolume(" + s + ", 1.0)", "setVolume(" + s + ", 0.25)",
                                        "seek(" + s + ", 1.5)", "stop(" + s + ")"}))
        << "a repeated or late request of a stopped sound sends nothing";

    finishOnPlayerThread(id);
    runMainThread();
    EXPECT_FALSE(finished) << "stopping never finishes, even when the player reports the end late";
}

TEST_F(JavaAudioJvmTest, AllSoundsPauseResumeAndStopTogether) {
    const int first = audio_->play2d("sounds/tap.ogg", false, 1.0f);
    const int second = audio_->play2d("sounds/theme.ogg", true, 1.0f);
    audio_->pause(first);
    takeCalls();
    // The first sound was paused by hand, so only the second still needs a request. resumeAll then
    // wakes both, the one paused by hand included, and the requests go out in the order the sounds
    // were played.
    audio_->pauseAll();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"pause(" + std::to_string(second) + ")"});
    audio_->resumeAll();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"resume(" + std::to_string(first) + ")",
                                                     "resume(" + std::to_string(second) + ")"}));
    audio_->stopAll();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"stop(" + std::to_string(first) + ")",
                                                     "stop(" + std::to_string(second) + ")"}));
    EXPECT_EQ(audio_->getState(first), AudioEngine::State::Error);
}

TEST_F(JavaAudioJvmTest, PreloadsAnswerOnTheMainThreadAndUncacheReachesJava) {
    std::vector<std::string> answers;
    // Makes a labelled callback. It keeps a reference to answers, so it must not be run after this
    // test's body ends.
    const auto note = [&](const char* who) {
        return [&answers, who](bool ok) {
            answers.push_back(std::string(who) + (ok ? " ok" : " failed"));
        };
    };
    audio_->preload("sounds/theme.ogg", note("first"));
    audio_->preload("sounds/theme.ogg", note("second"));
    audio_->preload("sounds/none.ogg", note("missing"));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"preload(" + path("sounds/theme.ogg") + ")"})
        << "one load for both callers; a missing file never reaches Java";
    runMainThread();
    EXPECT_EQ(answers, std::vector<std::string>{"missing failed"});

    // The one load answers both waiting callers, in the order they asked.
    player.call("answerPreloadsOnOtherThread", true);
    EXPECT_EQ(answers.size(), 1u) << "the loader's thread never runs game code";
    runMainThread();
    EXPECT_EQ(answers, (std::vector<std::string>{"missing failed", "first ok", "second ok"}));

    audio_->preload("sounds/theme.ogg", note("again"));
    runMainThread();
    EXPECT_EQ(answers.back(), "again ok");
    EXPECT_TRUE(takeCalls().empty()) << "a loaded sound is not loaded twice";

    audio_->preload("sounds/tap.ogg", note("tap"));
    // A failed load is not kept as loaded, so end() below has only the theme to uncache.
    player.call("answerPreloadsOnOtherThread", false);
    runMainThread();
    EXPECT_EQ(answers.back(), "tap failed");
    takeCalls();

    audio_->end();
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"uncache(" + path("sounds/theme.ogg") + ")"})
        << "the end frees what was loaded, and only that";
}

TEST_F(JavaAudioJvmTest, ASoundThatCannotPlayHasNoId) {
    EXPECT_EQ(audio_->play2d("sounds/none.ogg", false, 1.0f), AudioEngine::INVALID_ID);
    EXPECT_TRUE(takeCalls().empty());

    // Java can also refuse by returning false, and the caller sees the same INVALID_ID as for a
    // missing file. The setting is put back at once so that the next refusal can only come from
    // the exception.
    player.call("setPlayResult", false);
    EXPECT_EQ(audio_->play2d("sounds/tap.ogg", false, 1.0f), AudioEngine::INVALID_ID);
    player.call("setPlayResult", true);

    // A player that throws is logged; the exception never stays pending (checked JNI would abort).
    player.call("setThrowing", true);
    EXPECT_EQ(audio_->play2d("sounds/tap.ogg", false, 1.0f), AudioEngine::INVALID_ID);
    // The empty callback is part of the case: the preload fails with nobody to tell.
    audio_->preload("sounds/tap.ogg", {});
    player.call("setThrowing", false);
    EXPECT_NE(audio_->play2d("sounds/tap.ogg", false, 1.0f), AudioEngine::INVALID_ID) << "and sound goes on";
}

TEST_F(JavaAudioJvmTest, AReportAfterTheEngineWentIsDropped) {
    const int id = audio_->play2d("sounds/tap.ogg", false, 1.0f);
    bool finished = false;
    audio_->setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // The report is already queued when the engine is destroyed, so it is delivered to an engine
    // that no longer exists and has to be dropped there without calling the callback.
    finishOnPlayerThread(id);
    audio_.reset();
    runMainThread();
    EXPECT_FALSE(finished);
    EXPECT_EQ(engine::JavaAudioEngine::active(), nullptr);
}

} // namespace
