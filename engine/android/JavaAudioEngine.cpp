#include "engine/android/JavaAudioEngine.h"

#include "engine/android/JniText.h"
#include "engine/core/CatchAll.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kTag = "JavaAudio";

JavaAudioEngine* gActive = nullptr;
// Natives stay bound to the class for the life of the VM, across engines and resets.
bool gNativesBound = false;
// Unique for the whole process, so a late report about a sound of an engine that has gone can never
// end a sound of the next one.
std::atomic<int> gNextId{0};

float clampVolume(float volume) {
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

void JNICALL nativeFinished(JNIEnv*, jclass, jint id) {
    catchAll(kTag, "nativeFinished", [id] {
        MainThreadQueue::getInstance().post([id] {
            if (JavaAudioEngine* engine = JavaAudioEngine::active()) {
                engine->finished(id);
            }
        });
    });
}

void JNICALL nativePreloaded(JNIEnv* env, jclass, jstring path, jboolean ok) {
    catchAll(kTag, "nativePreloaded", [&] {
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
    const bool bound = env->RegisterNatives(owner, methods, 2) == JNI_OK;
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
    std::unique_ptr<JavaAudioEngine> engine(new JavaAudioEngine());
    if (!engine->java_.bind(env)) {
        return nullptr;
    }
    gActive = engine.get();
    return engine;
}

JavaAudioEngine::JavaAudioEngine() : java_(kJavaClass, kTag) {}

JavaAudioEngine::~JavaAudioEngine() {
    if (gActive == this) {
        gActive = nullptr;
    }
}

JavaAudioEngine* JavaAudioEngine::active() {
    return gActive;
}

std::string JavaAudioEngine::pathFor(const std::string& file) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warn(kTag, "no sound file %s", file.c_str());
    }
    return path;
}

int JavaAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    const std::string path = pathFor(file);
    JNIEnv* env = java_.environment();
    if (path.empty() || env == nullptr) {
        return INVALID_ID;
    }
    const int id = gNextId++;
    const LocalJavaString javaPath(env, path);
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::object(javaPath.get()),
                                JavaStatics::boolean(loop), JavaStatics::decimal(clampVolume(volume))};
    if (!java_.callBoolean("play", "(ILjava/lang/String;ZF)Z", arguments, false)) {
        Log::warn(kTag, "%s does not play", file.c_str());
        return INVALID_ID;
    }
    sounds_[id] = Sound{file, path, false, {}};
    return id;
}

void JavaAudioEngine::stop(int id) {
    if (sounds_.erase(id) == 0) {
        return;
    }
    const jvalue arguments[] = {JavaStatics::integer(id)};
    java_.callVoid("stop", "(I)V", arguments);
}

void JavaAudioEngine::stopAll() {
    std::vector<int> ids;
    for (const auto& entry : sounds_) {
        ids.push_back(entry.first);
    }
    for (int id : ids) {
        stop(id);
    }
}

void JavaAudioEngine::pause(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || found->second.paused) {
        return;
    }
    found->second.paused = true;
    const jvalue arguments[] = {JavaStatics::integer(id)};
    java_.callVoid("pause", "(I)V", arguments);
}

void JavaAudioEngine::resume(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end() || !found->second.paused) {
        return;
    }
    found->second.paused = false;
    const jvalue arguments[] = {JavaStatics::integer(id)};
    java_.callVoid("resume", "(I)V", arguments);
}

void JavaAudioEngine::pauseAll() {
    for (const auto& entry : std::map<int, Sound>(sounds_)) {
        pause(entry.first);
    }
}

void JavaAudioEngine::resumeAll() {
    for (const auto& entry : std::map<int, Sound>(sounds_)) {
        resume(entry.first);
    }
}

bool JavaAudioEngine::setCurrentTime(int id, float seconds) {
    if (sounds_.count(id) == 0 || !(seconds >= 0)) {
        return false;
    }
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::decimal(seconds)};
    return java_.callBoolean("seek", "(IF)Z", arguments, false);
}

AudioEngine::State JavaAudioEngine::getState(int id) const {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        return State::Error;
    }
    return found->second.paused ? State::Paused : State::Playing;
}

void JavaAudioEngine::setLoop(int id, bool loop) {
    if (sounds_.count(id) == 0) {
        return;
    }
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::boolean(loop)};
    java_.callVoid("setLoop", "(IZ)V", arguments);
}

void JavaAudioEngine::setVolume(int id, float volume) {
    if (sounds_.count(id) == 0) {
        return;
    }
    const jvalue arguments[] = {JavaStatics::integer(id), JavaStatics::decimal(clampVolume(volume))};
    java_.callVoid("setVolume", "(IF)V", arguments);
}

void JavaAudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (const auto found = sounds_.find(id); found != sounds_.end()) {
        found->second.onFinish = std::move(callback);
    }
}

void JavaAudioEngine::finished(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) {
        // Stopped before Java's report arrived: stopping never finishes.
        return;
    }
    Sound sound = std::move(found->second);
    sounds_.erase(found);
    if (sound.onFinish) {
        sound.onFinish(id, sound.file);
    }
}

void JavaAudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const auto answer = [&callback](bool ok) {
        if (callback) {
            MainThreadQueue::getInstance().post([callback = std::move(callback), ok] { callback(ok); });
        }
    };
    const std::string path = pathFor(file);
    JNIEnv* env = java_.environment();
    if (path.empty() || env == nullptr) {
        answer(false);
        return;
    }
    if (preloaded_.count(path) != 0) {
        answer(true);
        return;
    }
    auto& waiting = preloading_[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) {
        // Java is loading it already; one answer serves every caller.
        return;
    }
    const LocalJavaString javaPath(env, path);
    const jvalue arguments[] = {JavaStatics::object(javaPath.get())};
    java_.callVoid("preload", "(Ljava/lang/String;)V", arguments);
}

void JavaAudioEngine::preloaded(const std::string& path, bool ok) {
    const auto found = preloading_.find(path);
    if (found == preloading_.end()) {
        return;
    }
    std::vector<PreloadCallback> callbacks = std::move(found->second);
    preloading_.erase(found);
    if (ok) {
        preloaded_.insert(path);
    } else {
        Log::warn(kTag, "%s could not be preloaded", path.c_str());
    }
    for (PreloadCallback& callback : callbacks) {
        if (callback) {
            callback(ok);
        }
    }
}

void JavaAudioEngine::uncache(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        uncachePath(path);
    }
}

void JavaAudioEngine::uncachePath(const std::string& path) {
    preloaded_.erase(path);
    // Java stops the sounds that play it.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        it = it->second.path == path ? sounds_.erase(it) : std::next(it);
    }
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    const LocalJavaString javaPath(env, path);
    const jvalue arguments[] = {JavaStatics::object(javaPath.get())};
    java_.callVoid("uncache", "(Ljava/lang/String;)V", arguments);
}

void JavaAudioEngine::uncacheAll() {
    for (const std::string& path : std::set<std::string>(preloaded_)) {
        uncachePath(path);
    }
}

void JavaAudioEngine::end() {
    stopAll();
    uncacheAll();
    preloading_.clear();
}

} // namespace engine
