/*
 * Checks that work handed to BackgroundTask, directly or through a texture's decode-ahead, is
 * completed even when the thread starter throws. The starter, the texture loader and the log sink
 * are set through static calls and outlive a test, so the fixture's destructor sets each back to
 * null. Warnings are copied from the log into the fixture, where a test can tell whether the
 * fallback was reported.
 */
#include "engine/core/BackgroundTask.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A system out of threads, as a phone under load or a build without them.
void failToStart(std::function<void()>) {
    // The std::thread constructor reports a failed start with the same exception type and code.
    // The job passed in is dropped here, so the caller still has to run it.
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
}

struct Handle : engine::Texture2D::Handle {};

// Decodes any file to 2 x 2 pixels; the handle it uploads is what getHandle must return.
class DecodingLoader : public engine::TextureLoader {
public:
    // The direct path, which bypasses fileDecoder; it counts its calls so that a test can prove it
    // was not taken.
    std::optional<Loaded> loadFile(const std::string&) override {
        ++loadedOnMainThread;
        return Loaded{2, 2, std::make_unique<Handle>()};
    }
    bool decode(const std::vector<uint8_t>&, engine::Image&) override { return false; }
    std::optional<Loaded> loadImage(const engine::Image&) override { return std::nullopt; }
    FileDecoder fileDecoder() const override {
        return [](const std::string&, engine::Image& image) {
            image.width = 2;
            image.height = 2;
            // 2 x 2 pixels of 4 bytes each make 16 bytes.
            image.rgba.assign(16, 255);
            return true;
        };
    }
    std::optional<Loaded> uploadDecodedFile(const std::string&, const engine::Image& image) override {
        return Loaded{image.width, image.height, std::make_unique<Handle>()};
    }
    // Static because install takes ownership of the loader and leaves the test no pointer to ask.
    // It keeps its value between tests, so reset it before use.
    static inline int loadedOnMainThread = 0;
};

class BackgroundTaskTest : public ::testing::Test {
protected:
    BackgroundTaskTest() {
        engine::Log::setSink([this](engine::Log::Level level, const std::string&, const std::string& line) {
            if (level == engine::Log::Level::Warn) {
                warnings_.push_back(line);
            }
        });
    }
    // The sink captures this, so it has to go before warnings_ is destroyed; a destructor's body
    // runs ahead of its members' destruction.
    ~BackgroundTaskTest() override {
        engine::BackgroundTask::setThreadStarterForTesting(nullptr);
        engine::TextureLoader::install(nullptr);
        engine::Log::setSink(nullptr);
    }
    std::vector<std::string> warnings_;
};

} // namespace

// The work is done either way; where no thread starts it is done before run returns, so nothing waits.
TEST_F(BackgroundTaskTest, WorkIsDoneOnAThreadOrHereWhenNoneStarts) {
    std::future<int> onThread = engine::BackgroundTask::run<int>([] { return 7; });
    ASSERT_EQ(onThread.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(onThread.get(), 7);
    EXPECT_TRUE(warnings_.empty());

    engine::BackgroundTask::setThreadStarterForTesting(failToStart);
    const std::thread::id caller = std::this_thread::get_id();
    // The job returns the id of the thread it runs on, which shows where the work was done.
    std::future<std::thread::id> here =
        engine::BackgroundTask::run<std::thread::id>([] { return std::this_thread::get_id(); });
    // A zero wait finds the result ready only if run had already finished the job when it
    // returned.
    ASSERT_EQ(here.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(here.get(), caller);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("no thread"), std::string::npos) << warnings_[0];
}

// A texture whose decode-ahead cannot get a thread still decodes once and draws, without hanging.
TEST_F(BackgroundTaskTest, ATextureDecodedAheadWithoutAThreadStillGetsItsPixels) {
    engine::TextureLoader::install(std::make_unique<DecodingLoader>());
    DecodingLoader::loadedOnMainThread = 0;
    engine::BackgroundTask::setThreadStarterForTesting(failToStart);
    engine::Texture2D* texture = engine::Texture2D::createDecodedOnFirstDraw("sheet.png", 2, 2);
    ASSERT_NE(texture, nullptr);
    texture->retain();
    texture->decodeAhead();
    EXPECT_TRUE(texture->isDecodingAhead());
    // Asking for the handle collects the decoded pixels and uploads them, after which no decode is
    // pending.
    EXPECT_NE(texture->getHandle(), nullptr);
    EXPECT_FALSE(texture->isDecodePending());
    EXPECT_EQ(DecodingLoader::loadedOnMainThread, 0) << "the pixels decoded ahead are the ones uploaded";
    texture->release();
}
