/*
 * Drives the bookkeeping of RemoteAudioEngine through a fake far side that records requests and
 * makes no sound. Requests go out through the overridden virtual methods; the tests then play the
 * far side's part by calling preloaded and finished. In between they check which requests were
 * sent, what state a sound is in and when callbacks run. The sounds are small files in a temporary
 * resource root, and their names are resolved to full paths before they reach the recorder.
 */
#include "engine/core/RemoteAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::AudioEngine;

// A far side that records every request as name(arguments) and plays nothing; a test can make it
// unreachable or have it report back from inside a pause.
class RecordingAudio : public engine::RemoteAudioEngine {
public:
    RecordingAudio() : RemoteAudioEngine("RecordingAudio", "could not be loaded") {}

    // Hands over the requests and empties the record, so a check sees only what came since the
    // last take.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    bool reach = true;
    std::function<void(int id)> duringPause;
    std::vector<std::string> calls;

private:
    bool reachable() const override { return reach; }
    // Reports success at once, so a sound counts as playing without any further word from the far
    // side.
    bool startSound(int id, const std::string&, const std::string& path, bool, float) override {
        calls.push_back("play(" + std::to_string(id) + ", " + path + ")");
        return true;
    }
    void stopSound(int id) override { calls.push_back("stop(" + std::to_string(id) + ")"); }
    void pauseSound(int id) override {
        calls.push_back("pause(" + std::to_string(id) + ")");
        // Called from inside the request, while the engine is still in the middle of its own
        // pause.
        if (duringPause) {
            duringPause(id);
        }
    }
    void resumeSound(int id) override { calls.push_back("resume(" + std::to_string(id) + ")"); }
    bool seekSound(int, float) override { return true; }
    void setSoundLoop(int, bool) override {}
    void setSoundVolume(int, float) override {}
    void startPreload(const std::string& path) override { calls.push_back("preload(" + path + ")"); }
    void dropPath(const std::string& path) override { calls.push_back("uncache(" + path + ")"); }
};

class RemoteAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.write("sounds/tap.ogg", "tap");
        assets_.write("sounds/theme.ogg", "theme");
        engine::FileUtils::getInstance().setResourceRoots({assets_.path() + "/"});
    }

    std::string path(const std::string& name) const { return assets_.file(name); }
    static void runMainThread() { engine::MainThreadQueue::getInstance().runPending(); }

    // Members are destroyed in reverse order: the engine goes first, the directory with its files
    // last.
    TempDirectory assets_;
    FreshProcessState freshState_;
    RecordingAudio audio_;
};

TEST_F(RemoteAudioEngineTest, PreloadAnswersComeLaterAndOnlySuccessIsRemembered) {
    std::vector<std::string> answers;
    const auto note = [&answers](const char* who) {
        return [&answers, who](bool ok) {
            answers.push_back(std::string(who) + (ok ? " ok" : " failed"));
        };
    };
    audio_.preload("sounds/theme.ogg", note("theme"));
    audio_.preload("sounds/tap.ogg", note("tap"));
    // A report answers the waiting caller directly: the queue is not run before the answers are
    // compared.
    audio_.preloaded(path("sounds/theme.ogg"), true);
    audio_.preloaded(path("sounds/tap.ogg"), false);
    audio_.preloaded(path("sounds/tap.ogg"), true);
    EXPECT_EQ(answers, (std::vector<std::string>{"theme ok", "tap failed"})) << "a stray report is dropped";
    audio_.takeCalls();

    // Three answers that need no report: already loaded, no such file, not reachable. They wait in
    // the main thread queue, so a caller is not called back before preload has returned.
    audio_.preload("sounds/theme.ogg", note("loaded"));
    audio_.preload("sounds/none.ogg", note("missing"));
    audio_.reach = false;
    audio_.preload("sounds/tap.ogg", note("unreachable"));
    EXPECT_EQ(answers.size(), 2u) << "never inside the caller's own call";
    runMainThread();
    EXPECT_EQ(answers, (std::vector<std::string>{"theme ok", "tap failed", "loaded ok", "missing failed",
                                                 "unreachable failed"}));
    EXPECT_EQ(audio_.play2d("sounds/tap.ogg", false, 1.0f), AudioEngine::INVALID_ID);
    // Covers the three preloads as well as the play: none of them sent a request.
    EXPECT_TRUE(audio_.takeCalls().empty());

    audio_.reach = true;
    audio_.preload("sounds/tap.ogg", {});
    EXPECT_EQ(audio_.takeCalls(), std::vector<std::string>{"preload(" + path("sounds/tap.ogg") + ")"})
        << "a failed load is tried again";
}

TEST_F(RemoteAudioEngineTest, PauseAllSurvivesAReportThatStopsAnotherSound) {
    const int first = audio_.play2d("sounds/tap.ogg", false, 1.0f);
    const int second = audio_.play2d("sounds/theme.ogg", true, 1.0f);
    bool secondFinished = false;
    audio_.setFinishCallback(first, [&](int, const std::string&) { audio_.stop(second); });
    audio_.setFinishCallback(second, [&](int, const std::string&) { secondFinished = true; });
    // The first sound ends just as it is paused, and its callback stops the second.
    audio_.duringPause = [&](int id) {
        // Re-enters the engine while pauseAll is going through the sounds: finished drops the
        // first and runs its callback, which stops the second.
        audio_.finished(id);
    };
    audio_.takeCalls();

    audio_.pauseAll();
    // The second is stopped and must not be paused afterwards, so pauseAll has to notice that it
    // is gone.
    EXPECT_EQ(audio_.takeCalls(), (std::vector<std::string>{"pause(" + std::to_string(first) + ")",
                                                            "stop(" + std::to_string(second) + ")"}));
    // Error is also the state given for an id that no longer exists.
    EXPECT_EQ(audio_.getState(first), AudioEngine::State::Error);
    EXPECT_EQ(audio_.getState(second), AudioEngine::State::Error);
    EXPECT_FALSE(secondFinished);
}

TEST_F(RemoteAudioEngineTest, UncachingAFileForgetsOnlyTheSoundsThatPlayIt) {
    const int tap = audio_.play2d("sounds/tap.ogg", false, 1.0f);
    const int again = audio_.play2d("sounds/tap.ogg", false, 1.0f);
    const int theme = audio_.play2d("sounds/theme.ogg", true, 1.0f);
    bool tapFinished = false;
    audio_.setFinishCallback(tap, [&](int, const std::string&) { tapFinished = true; });
    // Makes the theme known both as a playing sound and as a loaded file; uncacheAll must still
    // ask for it just once.
    audio_.preload("sounds/theme.ogg", {});
    audio_.preloaded(path("sounds/theme.ogg"), true);
    audio_.takeCalls();

    // Nothing loaded or playing has this path, so no request goes out.
    audio_.uncache("sounds/none.ogg");
    audio_.uncache("sounds/tap.ogg");
    EXPECT_EQ(audio_.takeCalls(), std::vector<std::string>{"uncache(" + path("sounds/tap.ogg") + ")"});
    EXPECT_EQ(audio_.getState(tap), AudioEngine::State::Error);
    EXPECT_EQ(audio_.getState(again), AudioEngine::State::Error);
    EXPECT_EQ(audio_.getState(theme), AudioEngine::State::Playing);
    audio_.finished(tap);
    EXPECT_FALSE(tapFinished) << "the far side stopped it: stopping never finishes";

    audio_.uncacheAll();
    EXPECT_EQ(audio_.takeCalls(), std::vector<std::string>{"uncache(" + path("sounds/theme.ogg") + ")"});
    EXPECT_EQ(audio_.getState(theme), AudioEngine::State::Error);
}

} // namespace
