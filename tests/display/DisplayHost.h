#pragma once

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A headless desktop host for one test, reading a generated art pack (the plain one unless told) and
// the repository's assets, writing into a fresh temporary directory. All process-wide state is reset
// when it is made and before SDL goes, while the caches' textures still have their canvas.
class DisplayHost {
public:
    explicit DisplayHost(engine::Size frame = {720, 1280}, const std::string& artPackRoot = KOBARU_ART_PACK_ROOT) {
        static int serial = 0;
        tempDir_ = (std::filesystem::temp_directory_path() /
                    ("kobaru-display-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                       .string() +
                   "/";
        std::filesystem::create_directories(tempDir_);
        engine::ProcessState::reset();
        engine::DesktopHost::Options options;
        options.frame = frame;
        options.headless = true;
        options.audio = false;
        // OpenGL in Mesa leaves allocations the leak checker cannot attribute, so the tests draw with
        // SDL's software renderer; KOBARU_TEST_OPENGL=1 (with ASAN_OPTIONS=detect_leaks=0) runs them on OpenGL.
        const char* opengl = std::getenv("KOBARU_TEST_OPENGL");
        options.softwareRenderer = opengl == nullptr || std::string(opengl) != "1";
        std::string error;
        host_ = engine::DesktopHost::create(options, error);
        EXPECT_NE(host_, nullptr) << error;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoots({artPackRoot, KOBARU_SOURCE_DIR "/assets"});
        files.setWritablePath(tempDir_);
    }

    ~DisplayHost() {
        engine::ProcessState::reset();
        host_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }

    DisplayHost(const DisplayHost&) = delete;
    DisplayHost& operator=(const DisplayHost&) = delete;

    engine::DesktopHost& host() { return *host_; }
    bool ok() const { return host_ != nullptr; }
    const std::string& tempDir() const { return tempDir_; }

    // RGBA of the last rendered frame, rows from the top.
    std::vector<uint8_t> pixels() { return host_->canvas().readRgba(); }
    struct Rgba {
        uint8_t r, g, b, a;
    };
    Rgba pixel(const std::vector<uint8_t>& rgba, int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * host_->canvas().width() + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

private:
    std::string tempDir_;
    std::unique_ptr<engine::DesktopHost> host_;
};
