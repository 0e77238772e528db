/*
 * Puts its own function tables between native code and the real Java VM. The JavaVM from wrap()
 * passes attach and GetEnv on, then swaps the environment they return for a per-thread wrapper. A
 * call through that wrapper lands in a forwarder, which notes a pending exception where JNI
 * forbids one, calls the real environment and records any local reference it returns. The counts
 * and faults are shared by all threads under one mutex and pile up until reset().
 */
#include "CountingJavaVm.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

struct CountingEnv {
    JNIEnv env; // first, so a JNIEnv* handed out is also a CountingEnv*
    // The environment that does the work. It belongs to one thread, as JNI environments do.
    JNIEnv* real;
};

// Guards gLive, gCreated and gFaults. It is not recursive, so code that holds it must not call
// fault() or made().
std::mutex gMutex;
// A multiset, so that equal handle values count separately and one delete takes away just one of
// them.
std::multiset<jobject> gLive;
// Grows with each reference made and does not shrink on delete, so a test can tell "made and
// deleted" from "never made".
long gCreated = 0;
std::vector<std::string> gFaults;
JavaVM* gRealVm = nullptr;

// Works only for an environment that came from wrapEnv(); a real one would be read as a
// CountingEnv it is not.
JNIEnv* real(JNIEnv* env) {
    return reinterpret_cast<CountingEnv*>(env)->real;
}

void fault(const std::string& what) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFaults.push_back(what);
}

// Null is passed through uncounted, since a failed call made no reference and leaves nothing to
// delete.
template <typename Ref> Ref made(Ref ref) {
    if (ref != nullptr) {
        std::lock_guard<std::mutex> lock(gMutex);
        gLive.insert(ref);
        ++gCreated;
    }
    return ref;
}

// Every function below except the exception queries, DeleteLocalRef and ReleaseStringUTFChars is
// one that JNI forbids while an exception is pending.
JNIEnv* checked(JNIEnv* env, const char* function) {
    // Asks the real environment, then lets the call go ahead whatever the answer: the fault is
    // only noted, for example as "FindClass called with an exception pending", and shows up in
    // faults().
    JNIEnv* target = real(env);
    if (target->ExceptionCheck()) {
        fault(std::string(function) + " called with an exception pending");
    }
    return target;
}

jclass JNICALL findClass(JNIEnv* env, const char* name) {
    return made(checked(env, "FindClass")->FindClass(name));
}

// Method ids are not references, so they bypass made() and need no delete.
jmethodID JNICALL getStaticMethodId(JNIEnv* env, jclass owner, const char* name, const char* signature) {
    return checked(env, "GetStaticMethodID")->GetStaticMethodID(owner, name, signature);
}

jmethodID JNICALL getMethodId(JNIEnv* env, jclass owner, const char* name, const char* signature) {
    return checked(env, "GetMethodID")->GetMethodID(owner, name, signature);
}

// Only the forms that take a jvalue array are forwarded. The variadic and va_list forms use other
// slots of the table and end in unforwarded().
jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass owner, jmethodID method, const jvalue* args) {
    return made(checked(env, "CallStaticObjectMethodA")->CallStaticObjectMethodA(owner, method, args));
}

jobject JNICALL callObjectMethodA(JNIEnv* env, jobject target, jmethodID method, const jvalue* args) {
    return made(checked(env, "CallObjectMethodA")->CallObjectMethodA(target, method, args));
}

void JNICALL callVoidMethodA(JNIEnv* env, jobject target, jmethodID method, const jvalue* args) {
    checked(env, "CallVoidMethodA")->CallVoidMethodA(target, method, args);
}

jboolean JNICALL callBooleanMethodA(JNIEnv* env, jobject target, jmethodID method, const jvalue* args) {
    return checked(env, "CallBooleanMethodA")->CallBooleanMethodA(target, method, args);
}

jlong JNICALL callLongMethodA(JNIEnv* env, jobject target, jmethodID method, const jvalue* args) {
    return checked(env, "CallLongMethodA")->CallLongMethodA(target, method, args);
}

jstring JNICALL newStringUtf(JNIEnv* env, const char* text) {
    return made(checked(env, "NewStringUTF")->NewStringUTF(text));
}

const char* JNICALL getStringUtfChars(JNIEnv* env, jstring text, jboolean* isCopy) {
    return checked(env, "GetStringUTFChars")->GetStringUTFChars(text, isCopy);
}

void JNICALL releaseStringUtfChars(JNIEnv* env, jstring text, const char* chars) {
    real(env)->ReleaseStringUTFChars(text, chars);
}

jclass JNICALL getObjectClass(JNIEnv* env, jobject object) {
    return made(checked(env, "GetObjectClass")->GetObjectClass(object));
}

jint JNICALL registerNatives(JNIEnv* env, jclass owner, const JNINativeMethod* methods, jint count) {
    return checked(env, "RegisterNatives")->RegisterNatives(owner, methods, count);
}

// made() does not record null, so deleting null is noted as a fault too.
void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        const auto found = gLive.find(ref);
        if (found == gLive.end()) {
            // Added directly because fault() would lock gMutex a second time and hang.
            gFaults.emplace_back("DeleteLocalRef of a reference not made here");
        } else {
            // Erases through the iterator; erasing by value would drop every entry with an equal
            // handle.
            gLive.erase(found);
        }
    }
    // Forwarded even after a fault, and with the mutex already released.
    real(env)->DeleteLocalRef(ref);
}

jboolean JNICALL exceptionCheck(JNIEnv* env) {
    return real(env)->ExceptionCheck();
}

// The throwable is a local reference as well, so code that looks at an exception owes a delete for
// it.
jthrowable JNICALL exceptionOccurred(JNIEnv* env) {
    return made(real(env)->ExceptionOccurred());
}

void JNICALL exceptionClear(JNIEnv* env) {
    real(env)->ExceptionClear();
}

// Reached only through a slot the wrapper does not forward: the code under test uses a JNI function
// this table does not know, so the count would be wrong.
void unforwarded() {
    std::fputs("CountingJavaVm: a JNI function without a forwarder was called\n", stderr);
    std::abort();
}

const JNINativeInterface_* countingFunctions() {
    static const JNINativeInterface_ table = [] {
        JNINativeInterface_ functions{};
        auto** slots = reinterpret_cast<void**>(&functions);
        // Views the table as an array of pointers and fills each slot first, so a missing
        // forwarder stops with a message. The forwarders must be assigned after this loop, or it
        // would overwrite them.
        for (size_t i = 0; i < sizeof(functions) / sizeof(void*); ++i) {
            slots[i] = reinterpret_cast<void*>(&unforwarded);
        }
        functions.FindClass = findClass;
        functions.GetStaticMethodID = getStaticMethodId;
        functions.GetMethodID = getMethodId;
        functions.CallStaticObjectMethodA = callStaticObjectMethodA;
        functions.CallObjectMethodA = callObjectMethodA;
        functions.CallVoidMethodA = callVoidMethodA;
        functions.CallBooleanMethodA = callBooleanMethodA;
        functions.CallLongMethodA = callLongMethodA;
        functions.NewStringUTF = newStringUtf;
        functions.GetStringUTFChars = getStringUtfChars;
        functions.ReleaseStringUTFChars = releaseStringUtfChars;
        functions.GetObjectClass = getObjectClass;
        functions.RegisterNatives = registerNatives;
        functions.DeleteLocalRef = deleteLocalRef;
        functions.ExceptionCheck = exceptionCheck;
        functions.ExceptionOccurred = exceptionOccurred;
        functions.ExceptionClear = exceptionClear;
        return functions;
    }();
    return &table;
}

JNIEnv* wrapEnv(JNIEnv* realEnv) {
    // One wrapper per thread, refreshed on each call. The pointer handed out stays the same for
    // the thread's lifetime, while real follows whatever the VM returned last.
    thread_local CountingEnv counting{};
    counting.env.functions = countingFunctions();
    counting.real = realEnv;
    return &counting.env;
}

jint JNICALL destroyJavaVm(JavaVM*) {
    return gRealVm->DestroyJavaVM();
}

jint JNICALL attach(JavaVM*, void** env, void* args) {
    const jint result = gRealVm->AttachCurrentThread(env, args);
    // On failure the result and *env are passed back as the VM left them, as there is no
    // environment to wrap.
    if (result == JNI_OK) {
        *env = wrapEnv(static_cast<JNIEnv*>(*env));
    }
    return result;
}

jint JNICALL attachAsDaemon(JavaVM*, void** env, void* args) {
    const jint result = gRealVm->AttachCurrentThreadAsDaemon(env, args);
    if (result == JNI_OK) {
        *env = wrapEnv(static_cast<JNIEnv*>(*env));
    }
    return result;
}

// Does not touch gLive, so references the thread left undeleted still count as live although the
// VM drops them on detach.
jint JNICALL detach(JavaVM*) {
    return gRealVm->DetachCurrentThread();
}

jint JNICALL getEnv(JavaVM*, void** env, jint version) {
    // A thread that is not attached gets the VM's error code unchanged, so the caller can still
    // decide to attach.
    const jint result = gRealVm->GetEnv(env, version);
    if (result == JNI_OK) {
        *env = wrapEnv(static_cast<JNIEnv*>(*env));
    }
    return result;
}

} // namespace

JavaVM* CountingJavaVm::wrap(JavaVM* realVm) {
    // The order is fixed by JNI: three reserved entries, then destroy, attach, detach, GetEnv and
    // attach as daemon.
    static const JNIInvokeInterface_ invoke{nullptr, nullptr, nullptr, destroyJavaVm,
                                            attach,  detach,  getEnv,  attachAsDaemon};
    static JavaVM counting{&invoke};
    // Set before the wrapper is returned, since its functions use it without a lock or null check.
    // A second wrap() returns the same wrapper, now aimed at the new VM.
    gRealVm = realVm;
    return &counting;
}

// Forgets references that still exist, so deleting one of them afterwards is noted as a fault.
void CountingJavaVm::reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gLive.clear();
    gCreated = 0;
    gFaults.clear();
}

long CountingJavaVm::liveLocalRefs() {
    std::lock_guard<std::mutex> lock(gMutex);
    return static_cast<long>(gLive.size());
}

long CountingJavaVm::createdLocalRefs() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gCreated;
}

// Returns a copy made under the lock, so other threads may go on adding faults.
std::vector<std::string> CountingJavaVm::faults() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gFaults;
}
