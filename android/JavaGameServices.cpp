/*
 * Carries game-services requests from C++ to static Java methods, and carries Java's answers back
 * to a C++ listener. bindNatives must succeed once before create will hand out a plug-in, and
 * create makes that plug-in the active one. Requests build their JNI arguments and go out through
 * java_. Answers enter through the native functions, which copy their arguments into C++ values
 * and post them to the main-thread queue. The queued step looks up the active plug-in and its
 * listener only when it runs, so no answer holds a pointer to either.
 */
#include "JavaGameServices.h"

#include "engine/android/HostNatives.h"
#include "engine/android/JniText.h"
#include "engine/core/CatchAll.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace {

constexpr const char* kTag = "JavaGameServices";

// Not owned: create sets it and the destructor clears it. It is a plain pointer without a lock,
// and queued answers read it on the main thread, so plug-ins must be created and destroyed there
// too.
JavaGameServices* gActive = nullptr;
// Natives stay bound to the class for the life of the VM, across plug-ins and resets.
bool gNativesBound = false;

using Listener = GameServicesPlugin::Listener;
using engine::catchAll;
using engine::JavaStatics;
using engine::JniText;
using engine::Log;

// Runs on the main thread, with the listener of the plug-in that is active then.
void answer(std::function<void(Listener&)> call) {
    engine::MainThreadQueue::getInstance().post([call = std::move(call)] {
        // Looked up when the step runs, not when it was posted. If plug-in A is destroyed and B
        // created while an answer waits, B's listener receives it.
        JavaGameServices* services = JavaGameServices::active();
        if (services != nullptr && services->listener() != nullptr) {
            call(*services->listener());
        }
    });
}

// Copies a Java byte array into a string that stays valid after the native returns. The length
// comes from the array, so zero bytes inside the data survive. A null array and an empty one both
// give an empty string.
std::string bytesOf(JNIEnv* env, jbyteArray bytes) {
    if (bytes == nullptr) {
        return {};
    }
    std::string data(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(data.size()), reinterpret_cast<jbyte*>(data.data()));
    return data;
}

void JNICALL connectionStatusChanged(JNIEnv*, jclass, jint status) {
    catchAll(kTag, "connectionStatusChanged",
             [&] { answer([status](Listener& l) { l.onConnectionStatusChanged(status); }); });
}

void JNICALL scoreSubmitted(JNIEnv* env, jclass, jstring leaderboard, jlong score, jboolean daily, jboolean weekly,
                            jboolean allTime) {
    catchAll(kTag, "scoreSubmitted", [&] {
        // The captures are evaluated here, on Java's calling thread. The text has to be converted
        // now because env belongs to this thread and the jstring reference ends when the native
        // returns; the queued step may use neither.
        answer([board = JniText::toUtf8(env, leaderboard), score, daily, weekly, allTime](Listener& l) {
            l.onScoreSubmitted(board, static_cast<long>(score), daily == JNI_TRUE, weekly == JNI_TRUE,
                               allTime == JNI_TRUE);
        });
    });
}

void JNICALL scoreRetrieved(JNIEnv* env, jclass, jstring leaderboard, jint timeSpan, jint collection, jlong score) {
    catchAll(kTag, "scoreRetrieved", [&] {
        answer([board = JniText::toUtf8(env, leaderboard), timeSpan, collection, score](Listener& l) {
            l.onScoreRetrieved(board, timeSpan, collection, static_cast<long>(score));
        });
    });
}

void JNICALL playerCenteredScoresRetrieved(JNIEnv* env, jclass, jstring leaderboard, jint timeSpan, jint collection,
                                           jstring json) {
    catchAll(kTag, "playerCenteredScoresRetrieved", [&] {
        // Both texts are copied before posting. The scores go to the listener as the text Java
        // sent, with no parsing here.
        answer([board = JniText::toUtf8(env, leaderboard), timeSpan, collection, scores = JniText::toUtf8(env, json)](
                   Listener& l) { l.onPlayerCenteredScoresRetrieved(board, timeSpan, collection, scores); });
    });
}

void JNICALL incrementalAchievementUnlocked(JNIEnv* env, jclass, jstring achievement) {
    catchAll(kTag, "incrementalAchievementUnlocked", [&] {
        answer([id = JniText::toUtf8(env, achievement)](Listener& l) { l.onIncrementalAchievementUnlocked(id); });
    });
}

void JNICALL incrementalAchievementStepped(JNIEnv* env, jclass, jstring achievement, jdouble steps) {
    catchAll(kTag, "incrementalAchievementStepped", [&] {
        answer([id = JniText::toUtf8(env, achievement), steps](Listener& l) {
            l.onIncrementalAchievementStepped(id, steps);
        });
    });
}

void JNICALL achievementUnlocked(JNIEnv* env, jclass, jstring achievement, jboolean newlyUnlocked) {
    catchAll(kTag, "achievementUnlocked", [&] {
        answer([id = JniText::toUtf8(env, achievement), newlyUnlocked](Listener& l) {
            l.onAchievementUnlocked(id, newlyUnlocked == JNI_TRUE);
        });
    });
}

void JNICALL savedGameWritten(JNIEnv*, jclass, jboolean success) {
    catchAll(kTag, "savedGameWritten",
             [&] { answer([success](Listener& l) { l.onSavedGameWritten(success == JNI_TRUE); }); });
}

void JNICALL savedGameLoaded(JNIEnv* env, jclass, jbyteArray data, jstring error) {
    catchAll(kTag, "savedGameLoaded", [&] {
        // Copies the whole saved game before posting, since the array reference does not outlive
        // this call. The listener gets data and error together, and a null array arrives as empty
        // data.
        answer([data = bytesOf(env, data), error = JniText::toUtf8(env, error)](Listener& l) {
            l.onSavedGameLoaded(data, error);
        });
    });
}

// JNINativeMethod stores every function as void*, which drops its type. The compiler therefore
// cannot check a function against its signature text in the table.
template <typename Function> void* native(Function function) {
    return reinterpret_cast<void*>(function);
}

} // namespace

bool JavaGameServices::bindNatives(JNIEnv* env) {
    if (env == nullptr) {
        return false;
    }
    jclass owner = env->FindClass(kJavaClass);
    if (owner == nullptr) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        Log::warn(kTag, "%s is not there: no game services", kJavaClass);
        return false;
    }
    // Each signature must match both the Java declaration and the C++ parameters after env and
    // class. For example, "(Ljava/lang/String;JZZZ)V" is a String, a long and three booleans, as
    // scoreSubmitted takes them. Changing one side means changing all three.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeConnectionStatusChanged"), const_cast<char*>("(I)V"),
         native(&connectionStatusChanged)},
        {const_cast<char*>("nativeScoreSubmitted"), const_cast<char*>("(Ljava/lang/String;JZZZ)V"),
         native(&scoreSubmitted)},
        {const_cast<char*>("nativeScoreRetrieved"), const_cast<char*>("(Ljava/lang/String;IIJ)V"),
         native(&scoreRetrieved)},
        {const_cast<char*>("nativePlayerCenteredScoresRetrieved"),
         const_cast<char*>("(Ljava/lang/String;IILjava/lang/String;)V"), native(&playerCenteredScoresRetrieved)},
        {const_cast<char*>("nativeIncrementalAchievementUnlocked"), const_cast<char*>("(Ljava/lang/String;)V"),
         native(&incrementalAchievementUnlocked)},
        {const_cast<char*>("nativeIncrementalAchievementStepped"), const_cast<char*>("(Ljava/lang/String;D)V"),
         native(&incrementalAchievementStepped)},
        {const_cast<char*>("nativeAchievementUnlocked"), const_cast<char*>("(Ljava/lang/String;Z)V"),
         native(&achievementUnlocked)},
        {const_cast<char*>("nativeSavedGameWritten"), const_cast<char*>("(Z)V"), native(&savedGameWritten)},
        {const_cast<char*>("nativeSavedGameLoaded"), const_cast<char*>("([BLjava/lang/String;)V"),
         native(&savedGameLoaded)},
    };
    const bool bound =
        env->RegisterNatives(owner, methods, static_cast<jint>(sizeof methods / sizeof methods[0])) == JNI_OK;
    // Once true it stays true: a later failed attempt does not stop create from working with the
    // earlier binding.
    gNativesBound = gNativesBound || bound;
    if (!bound) {
        env->ExceptionClear();
        Log::error(kTag, "%s lacks a native of the game services' contract", kJavaClass);
    }
    env->DeleteLocalRef(owner);
    return bound;
}

std::unique_ptr<JavaGameServices> JavaGameServices::create(JNIEnv* env) {
    if (!gNativesBound) {
        // Without its natives no answer would ever arrive.
        Log::warn(kTag, "the game services' natives are not bound: no game services");
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<JavaGameServices> services(new JavaGameServices());
    if (!services->java_.bind(env)) {
        return nullptr;
    }
    // Set only after bind has succeeded. On the failure path above, the new object is destroyed
    // without ever being active, so an earlier plug-in keeps receiving answers.
    gActive = services.get();
    return services;
}

JavaGameServices* JavaGameServices::active() {
    return gActive;
}

JavaGameServices::JavaGameServices() : java_(kJavaClass, kTag) {}

JavaGameServices::~JavaGameServices() {
    // A newer plug-in may already have taken over. If B was created while A still lived,
    // destroying A must leave B active.
    if (gActive == this) {
        gActive = nullptr;
    }
}

void JavaGameServices::init(Listener* listener) {
    // The listener is borrowed, so it must outlive its use here or be replaced with init(nullptr),
    // after which answers are dropped.
    listener_ = listener;
}

// Shared path for the requests that take one String and return nothing. Java must declare the
// named method as static with exactly that signature.
void JavaGameServices::callWithText(const char* method, const std::string& text) {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    // A named local, so the Java string still exists while the call below uses its reference.
    const engine::LocalJavaString javaText(env, text);
    const jvalue arguments[] = {JavaStatics::object(javaText.get())};
    java_.callVoid(method, "(Ljava/lang/String;)V", arguments);
}

void JavaGameServices::signIn() {
    java_.callVoid("signIn", "()V", nullptr);
}

void JavaGameServices::signOut() {
    java_.callVoid("signOut", "()V", nullptr);
}

bool JavaGameServices::isSignedIn() const {
    // No sign-in state is kept on this side; each query asks Java.
    return java_.callBoolean("isSignedIn", "()Z", nullptr, false);
}

std::string JavaGameServices::getPlayerId() const {
    return java_.callString("getPlayerId", "()Ljava/lang/String;", nullptr);
}

std::string JavaGameServices::getAccountInfo(const std::string& field) const {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return {};
    }
    const engine::LocalJavaString javaField(env, field);
    const jvalue arguments[] = {JavaStatics::object(javaField.get())};
    return java_.callString("getAccountInfo", "(Ljava/lang/String;)Ljava/lang/String;", arguments);
}

void JavaGameServices::submitScore(const std::string& leaderboard, long score) {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    const engine::LocalJavaString board(env, leaderboard);
    // A jvalue is an untagged union, so the order and kind of these entries must follow the
    // signature: object for the String, wide for J.
    const jvalue arguments[] = {JavaStatics::object(board.get()), JavaStatics::wide(static_cast<jlong>(score))};
    java_.callVoid("submitScore", "(Ljava/lang/String;J)V", arguments);
}

void JavaGameServices::requestScore(const std::string& leaderboard, int timeSpan, int collection) {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    const engine::LocalJavaString board(env, leaderboard);
    // The answer, scoreRetrieved, brings back a leaderboard, time span and collection with the
    // score. No list of pending requests is kept here, so those values are what a listener has to
    // tell answers apart.
    const jvalue arguments[] = {JavaStatics::object(board.get()), JavaStatics::integer(timeSpan),
                                JavaStatics::integer(collection)};
    java_.callVoid("requestScore", "(Ljava/lang/String;II)V", arguments);
}

void JavaGameServices::requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collection,
                                                   int maxResults) {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    const engine::LocalJavaString board(env, leaderboard);
    const jvalue arguments[] = {JavaStatics::object(board.get()), JavaStatics::integer(timeSpan),
                                JavaStatics::integer(collection), JavaStatics::integer(maxResults)};
    java_.callVoid("requestPlayerCenteredScores", "(Ljava/lang/String;III)V", arguments);
}

void JavaGameServices::showLeaderboard(const std::string& leaderboard) {
    callWithText("showLeaderboard", leaderboard);
}

void JavaGameServices::showAllLeaderboards() {
    java_.callVoid("showAllLeaderboards", "()V", nullptr);
}

void JavaGameServices::unlockAchievement(const std::string& achievement) {
    callWithText("unlockAchievement", achievement);
}

void JavaGameServices::incrementAchievement(const std::string& achievement, int steps) {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    const engine::LocalJavaString id(env, achievement);
    const jvalue arguments[] = {JavaStatics::object(id.get()), JavaStatics::integer(steps)};
    java_.callVoid("incrementAchievement", "(Ljava/lang/String;I)V", arguments);
}

void JavaGameServices::showAchievements() {
    java_.callVoid("showAchievements", "()V", nullptr);
}

void JavaGameServices::saveGameData(const std::string& name, const std::string& data) {
    JNIEnv* env = java_.environment();
    if (env == nullptr) {
        return;
    }
    const engine::LocalJavaString javaName(env, name);
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(data.size()));
    if (bytes == nullptr) {
        // A failed allocation leaves an OutOfMemoryError pending, which must be cleared before
        // more JNI calls.
        env->ExceptionClear();
        Log::error(kTag, "no room for a saved game of %zu bytes", data.size());
        // Reports the failure through the queue like a real answer, so the listener is called
        // later on the main thread and never from inside saveGameData.
        answer([](Listener& l) { l.onSavedGameWritten(false); });
        return;
    }
    // Copies by length, so a save may contain zero bytes; bytesOf reads it back the same way.
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(data.size()), reinterpret_cast<const jbyte*>(data.data()));
    const jvalue arguments[] = {JavaStatics::object(javaName.get()), JavaStatics::object(bytes)};
    java_.callVoid("saveGameData", "(Ljava/lang/String;[B)V", arguments);
    // A local reference otherwise lasts until control returns to Java, which would keep the whole
    // copy of the save in memory until then.
    env->DeleteLocalRef(bytes);
}

void JavaGameServices::loadGameData(const std::string& name) {
    // Returns nothing itself; the data comes back through savedGameLoaded.
    callWithText("loadGameData", name);
}
