#include "engine/core/ScreenCapture.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Renderer.h"

namespace engine {

void ScreenCapture::capture(const std::string& fileName, Done done) {
    const std::string path = FileUtils::getInstance().getWritablePath() + fileName;
    MainThreadQueue::getInstance().post([done = std::move(done), path] {
        Renderer* renderer = Director::getInstance().getRenderer();
        if (renderer == nullptr) {
            Log::warn("engine", "screen capture without a renderer: nothing was written");
        }
        const bool success = renderer != nullptr && renderer->captureFrame(path);
        if (done) {
            done(success, path);
        }
    });
}

} // namespace engine
