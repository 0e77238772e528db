/*
 * Checks that a screen capture is deferred to the main thread queue and that its callback reports
 * success and path. A fake renderer stands in for the real one and records the paths it is asked
 * to write. Each test calls capture, then runs the queue, then reads the collected answers.
 */
#include "engine/core/ScreenCapture.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Renderer.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CapturingRenderer : public engine::Renderer {
public:
    void render(const engine::DrawList&, const engine::GLView&) override {}
    bool captureFrame(const std::string& fullPath) override {
        captured.push_back(fullPath);
        return writes;
    }
    std::vector<std::string> captured;
    // Becomes the result of captureFrame, so a test can make the write fail.
    bool writes = true;
};

class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setWritablePath(directory.path()); }
    void TearDown() override {
        // The renderer is a local of the test body and is gone by now, so the director must not
        // keep its pointer. Callbacks left in the queue would hold the fixture itself, hence the
        // clear.
        engine::Director::getInstance().setRenderer(nullptr);
        engine::MainThreadQueue::getInstance().clear();
        engine::FileUtils::getInstance().reset();
    }
    void capture() {
        engine::ScreenCapture::capture("shot.png", [this](bool success, const std::string& path) {
            answers.push_back((success ? "ok " : "failed ") + path);
        });
    }

    TempDirectory directory;
    std::vector<std::string> answers;
};

TEST_F(ScreenCaptureTest, TheRendererWritesTheFileAndTheAnswerComesOnTheNextRun) {
    CapturingRenderer renderer;
    engine::Director::getInstance().setRenderer(&renderer);
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + "shot.png";
    capture();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(renderer.captured.empty());
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(renderer.captured, std::vector<std::string>{path});
    renderer.writes = false;
    capture();
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(answers, (std::vector<std::string>{"ok " + path, "failed " + path}));
}

TEST_F(ScreenCaptureTest, WithoutARendererNothingIsWrittenAndTheAnswerIsAFailure) {
    capture();
    engine::MainThreadQueue::getInstance().runPending();
    ASSERT_EQ(answers.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the path open.
    EXPECT_EQ(answers[0].rfind("failed ", 0), 0u);
}

} // namespace
