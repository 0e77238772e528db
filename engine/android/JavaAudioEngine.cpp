/*
 * Plays sound by calling static methods of a Java class, and brings Java's reports of finished
 * sounds and preloads back to the engine. Commands go out on the calling thread through java_.
 * Reports arrive as natives, are posted to the main-thread queue and go to the engine that gActive
 * names when the queue runs them. bindNatives has to succeed once before create will build an
 * engine.
 */
#include "engine/android/JavaAudioEngine.h"

#include "engine/android/JniText.h"
#include "engine/core/CatchAll.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

constexpr const char* kTag = "JavaAudio";

// Not an owner: create sets it, and the destructor of the engine it names clears it.
JavaAudioEngine* gActive = nullptr;
// Natives stay bound to the class for the life of the VM, across engines and resets.
bool gNativesBound = false;

void JNICALL nativeFinished(JNIEnv*, jclass, jint id) {
    catchAll(kTag, "nativeFinished", [id] {
        // Only the id is captured, and the engine is looked up when the task runs: it may be
        // destroyed or replaced in between, and a pointer taken here could dangle. With no engine
        // active the report is dropped.
        MainThreadQueue::getInstance().post([id] {
            if (JavaAudioEngine* engine = JavaAudioEngine::active()) {
                engine->finished(id);
            }
        });
    });
}

void JNICALL nativePreloaded(JNIEnv* env, jclass, jstring path, jboolean ok) {
    catchAll(kTag, "nativePreloaded", [&] {
        // The jstring is a local reference, valid only during this call and on this thread, so its
        // text is copied before the task is posted.
        std::string file = JniText::toUtf8(env, path);
        MainThreadQueue::getInstance().post([file = std::move(file), ok] {
            if (JavaAudioEngine* engine = JavaAudioEngine::active()) {
                engine->preloaded(file, ok == JNI_TRUE);
            }
        });
    });
}

} // namespace

bool JavaAudioEngine::bindNatives(JNIEnv* env) {
    if (env == nullptr) {
        return false;
    }
    jclass owner = env->FindClass(kJavaClass);
    if (owner == nullptr) {
        env->ExceptionClear();
        Log::warn(kTag, "%s is not there: sound stays silent", kJavaClass);
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeFinished"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&nativeFinished)},
        {const_cast<char*>("nativePreloaded"), const_cast<char*>("(Ljava/lang/String;Z)V"),
         reinterpret_cast<void*>(&nativePreloaded)},
    };
    // The count must equal the number of rows in the table above.
    const bool bound = env->RegisterNatives(owner, methods, 2) == JNI_OK;
    // A later failed call does not undo an earlier success.
    gNativesBound = gNativesBound || bound;
    if (!bound) {
        env->ExceptionClear();
        Log::error(kTag, "%s lacks a native of the audio contract", kJavaClass);
    }
    env->DeleteLocalRef(owner);
    return bound;
}

std::unique_ptr<JavaAudioEngine> JavaAudioEngine::create(JNIEnv* env) {
    if (!gNativesBound) {
        // Without its natives no sound would ever finish.
        Log::warn(kTag, "the audio natives are not bound: sound stays silent");
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<JavaAudioEngine> engine(new JavaAudioEngine());
    if (!engine->java_.bind(env)) {
        return nullptr;
    }
    // Set only after the class is bound, so a failed create leaves the previously active engine in
    // place.
    gActive = engine.get();
    return engine;
}

JavaAudioEngine::JavaAudioEngine() : RemoteAudioEngine(kTag, "could not be preloaded"), java_(kJavaClass, kTag) {}

JavaAudioEngine::~JavaAudioEngine() {
    // If a second engine was created before this one goes, gActive already names the second and
    // must keep it. The same check covers an engine discarded in create before it became active.
    if (gActive == this) {
        gActive = nullptr;
    }
}

JavaAudioEngine* JavaAudioEngine::active() {
    return gActive;
}

bool JavaAudioEngine::reachable() const {
    return java_.environment() != nullptr;
}

bool JavaAudioEngine::startSound(int id, const std::string& file, const std::string& path, bool loop, float volume) {
    const LocalJavaString javaPath(java_.environment(), path);
    // A jvalue is an untyped union, so order and kinds must follow the signature below: int,
    // String, boolean, float. Java gets the path; file serves only the log line.
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::object(javaPath.get()),
                                JavaStatics::boolean(loop), JavaStatics::decimal(volume)};
    // The false fallback makes a Java exception count as a sound that did not start.
    if (!java_.callBoolean("play", "(ILjava/lang/String;ZF)Z", arguments, false)) {
        Log::warn(kTag, "%s does not play", file.c_str());
        return false;
    }
    return true;
}

void JavaAudioEngine::callWithId(const char* name, int id) {
    const jvalue arguments[] = {JavaStatics::integer(id)};
    java_.callVoid(name, "(I)V", arguments);
}

void JavaAudioEngine::callWithPath(const char* name, const std::string& path) {
    // Checked first because making the Java string already needs an environment.
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    // A named local, so that the string lives until callVoid has returned.
    const LocalJavaString javaPath(env, path);
    const jvalue arguments[] = {JavaStatics::object(javaPath.get())};
    java_.callVoid(name, "(Ljava/lang/String;)V", arguments);
}

void JavaAudioEngine::stopSound(int id) {
    callWithId("stop", id);
}

void JavaAudioEngine::pauseSound(int id) {
    callWithId("pause", id);
}

void JavaAudioEngine::resumeSound(int id) {
    callWithId("resume", id);
}

// False both when Java refuses the seek and when the call itself fails.
bool JavaAudioEngine::seekSound(int id, float seconds) {
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::decimal(seconds)};
    return java_.callBoolean("seek", "(IF)Z", arguments, false);
}

void JavaAudioEngine::setSoundLoop(int id, bool loop) {
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::boolean(loop)};
    java_.callVoid("setLoop", "(IZ)V", arguments);
}

void JavaAudioEngine::setSoundVolume(int id, float volume) {
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::decimal(volume)};
    java_.callVoid("setVolume", "(IF)V", arguments);
}

// Returns without a result; the outcome arrives later through nativePreloaded.
void JavaAudioEngine::startPreload(const std::string& path) {
    callWithPath("preload", path);
}

void JavaAudioEngine::dropPath(const std::string& path) {
    callWithPath("uncache", path);
}

} // namespace engine
