#pragma once

#include "CountingJavaVm.h"
#include "TestJavaVm.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "platform/BridgeNatives.h"
#include "platform/CommonFunction.h"
#include "platform/JniEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

// A test against one kind of Java side. The process loads the library the way the app does (the load
// hook keeps the VM and registers the natives), and this thread is the game's main thread. The bridge
// sees the VM through CountingJavaVm, so every test also checks that the bridge deleted each local
// reference it made and never called JNI with an exception pending.
class BridgeJvmFixture : public ::testing::Test {
public:
    // The last JNI call left no Java exception behind.
    static bool noExceptionPending() {
        JNIEnv* env = TestJavaVm::env();
        return env != nullptr && env->ExceptionCheck() == JNI_FALSE;
    }

protected:
    explicit BridgeJvmFixture(const char* classPath) : classPath_(classPath) {}

    void SetUp() override {
        JavaVM* vm = TestJavaVm::start(classPath_);
        if (vm == nullptr) {
            GTEST_SKIP() << TestJavaVm::kOtherClassPathRunning;
        }
        CountingJavaVm::reset();
        loadedVm_ = CountingJavaVm::wrap(vm);
        loadHookResult_ = BridgeNatives::onLoad(loadedVm_);
        auto& queue = engine::MainThreadQueue::getInstance();
        queue.setMainThread(std::this_thread::get_id());
        queue.clear();
    }

    void TearDown() override {
        engine::ProcessState::reset();
        EXPECT_EQ(CountingJavaVm::liveLocalRefs(), 0);
        EXPECT_EQ(CountingJavaVm::faults(), std::vector<std::string>{});
    }

    JavaVM* loadedVm_ = nullptr;
    jint loadHookResult_ = 0;

private:
    const char* classPath_;
};

// The full Java test class: every method, recording, and the natives.
class FakeJavaSideTest : public BridgeJvmFixture {
protected:
    FakeJavaSideTest() : BridgeJvmFixture(KOBARU_FAKE_JAVA_SIDE) {}

    void SetUp() override {
        BridgeJvmFixture::SetUp();
        if (!IsSkipped()) {
            JavaSide::reset();
        }
    }
};
