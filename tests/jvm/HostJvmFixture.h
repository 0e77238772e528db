#pragma once

#include "TestJavaVm.h"

#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

// A test of the engine's host against the app's Java side: the VM on the host's class path and the
// engine's state back to its start. A derived set-up returns when IsSkipped().
class HostJvmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = TestJavaVm::start(KOBARU_HOST_CLASS_PATH);
        if (vm_ == nullptr) {
            GTEST_SKIP() << TestJavaVm::kOtherClassPathRunning;
        }
        engine::ProcessState::reset();
    }

    JavaVM* vm_ = nullptr;
};
