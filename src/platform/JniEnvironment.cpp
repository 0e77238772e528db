#include "platform/JniEnvironment.h"

#include "engine/core/Log.h"

#include <atomic>

namespace {

constexpr const char* kTag = "JniEnvironment";

std::atomic<JavaVM*> gJavaVm{nullptr};

// A thread that ends while still attached would keep its Java thread object alive and hold up the
// VM's shutdown, so the threads attached here detach on their way out.
class AttachedThread {
public:
    ~AttachedThread() {
        if (vm_ != nullptr) {
            vm_->DetachCurrentThread();
        }
    }
    void attachedTo(JavaVM* vm) { vm_ = vm; }

private:
    JavaVM* vm_ = nullptr;
};

thread_local AttachedThread gAttachedThread;

} // namespace

void JniEnvironment::setJavaVM(JavaVM* vm) {
    gJavaVm.store(vm);
}

JavaVM* JniEnvironment::getJavaVM() {
    return gJavaVm.load();
}

JNIEnv* JniEnvironment::current() {
    JavaVM* vm = gJavaVm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED) {
        engine::Log::error(kTag, "GetEnv failed (%d)", static_cast<int>(state));
        return nullptr;
    }
    char threadName[] = "kobaru-native";
    JavaVMAttachArgs args{JNI_VERSION_1_6, threadName, nullptr};
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args) != JNI_OK) {
        engine::Log::error(kTag, "could not attach this thread to the Java VM");
        return nullptr;
    }
    gAttachedThread.attachedTo(vm);
    return attached;
}
