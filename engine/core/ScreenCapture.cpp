#include "engine/core/ScreenCapture.h"

#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

struct CaptureState {
    ScreenCapture::Backend backend;
    bool headlessResult = true;
};

CaptureState& state() {
    static CaptureState captureState;
    return captureState;
}

} // namespace

void ScreenCapture::capture(const std::string& fileName, Done done) {
    const std::string path = FileUtils::getInstance().getWritablePath() + fileName;
    if (state().backend) {
        state().backend(path, std::move(done));
        return;
    }
    const bool success = state().headlessResult;
    MainThreadQueue::getInstance().post([done = std::move(done), success, path] {
        if (done) {
            done(success, path);
        }
    });
}

void ScreenCapture::setBackend(Backend backend) {
    state().backend = std::move(backend);
}

void ScreenCapture::setHeadlessResult(bool success) {
    state().headlessResult = success;
}

} // namespace engine
