#pragma once

#include <jni.h>

#include <string>
#include <vector>

// Wraps the test's Java VM so that the environments it hands out count the local references made
// through them and note every misuse: a call made while an exception is pending, a delete of a
// reference that was not made there, or a JNI function the wrapper does not forward (it aborts). Only
// code that obtains its environment from this VM is watched; natives called by Java get the real one.
class CountingJavaVm {
public:
    static JavaVM* wrap(JavaVM* real);

    static void reset();
    static long liveLocalRefs();
    static long createdLocalRefs();
    static std::vector<std::string> faults();
};
