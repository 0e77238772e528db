#pragma once

#include <jni.h>

// The process's Java VM and the JNI environment of the calling thread. The desktop player and the
// headless tests never install a VM; then every bridge call sees no environment and returns its default.
class JniEnvironment {
public:
    // Kept for the life of the process; nullptr forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The environment of the calling thread, or nullptr without a VM. A thread the VM does not know yet
    // is attached here and detached again when it ends.
    static JNIEnv* current();
};
