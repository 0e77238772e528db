#pragma once

#include "TestJavaVm.h"

#include "engine/android/HostNatives.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <thread>

// A test of the engine's host against the app's Java side: the VM on the host's class path and the
// engine's state back to its start; then the test's own set-up.
class HostJvmFixture : public ::testing::Test {
protected:
    void SetUp() final {
        vm_ = TestJavaVm::start(KOBARU_HOST_CLASS_PATH);
        if (vm_ == nullptr) {
            GTEST_SKIP() << TestJavaVm::kOtherClassPathRunning;
        }
        engine::ProcessState::reset();
        setUpOnJava();
    }

    virtual void setUpOnJava() = 0;

    // The host's natives bound as the library's load hook binds them, with this thread as the main one.
    void loadHostNatives() {
        engine::HostNatives::onLoad(vm_, {});
        engine::MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
    }

    JavaVM* vm_ = nullptr;
};
