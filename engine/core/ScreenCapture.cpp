/*
 * Queues a job that has the director's renderer write its last frame, then reports the result and
 * full path. The path is fixed when the capture is asked for, the renderer is looked up when the
 * job runs.
 */
#include "engine/core/ScreenCapture.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Renderer.h"

namespace engine {
namespace {

bool& headlessResult() {
    static bool result = true;
    static const ProcessState::Registration registration("ScreenCapture", ResetRegistry::Level::Engine,
                                                         [] { result = true; });
    return result;
}

} // namespace

void ScreenCapture::capture(const std::string& fileName, Done done) {
    const std::string path = FileUtils::getInstance().getWritablePath() + fileName;
    MainThreadQueue::getInstance().post([done = std::move(done), path] {
        Renderer* renderer = Director::getInstance().getRenderer();
        // With no renderer the answer is the stored flag: true at first, and again after a reset.
        const bool success = renderer != nullptr ? renderer->captureFrame(path) : headlessResult();
        if (done) {
            done(success, path);
        }
    });
}

void ScreenCapture::setHeadlessResult(bool success) {
    headlessResult() = success;
}

} // namespace engine
