/*
 * Each call acts at once on state in memory or on files under the given directory, and what the
 * listener should hear is wrapped in a closure that answer() posts to the main-thread queue. The
 * values in a reply are worked out before posting and captured by copy, so later calls cannot
 * change them. Score queries go through windowStart(), which turns a time span into a start time
 * for the leaderboard store's search. init() supplies the listener and loads the stored scores; a
 * reply that runs while no listener is set is dropped.
 */
#include "desktop/standin/DesktopGameServices.h"

#include "desktop/standin/DesktopJavaSide.h"

#include "engine/core/FileLayer.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kTag = "GameServices";
constexpr std::time_t kDay = 86400;

// The name becomes part of a file name, so separators and dots are refused: "slot_1" passes, while
// "../x", an empty name and one of 65 characters do not. Plain range checks keep the result
// independent of the locale.
bool isSafeName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace

// File names are appended to the directory with nothing between, so it has to end in a separator:
// "data/" gives "data/leaderboard.txt", "data" would give "dataleaderboard.txt". leaderboard_
// reads directory_, which works because directory_ is declared before it.
DesktopGameServices::DesktopGameServices(std::string directory, Clock clock)
    : directory_(std::move(directory)), clock_(std::move(clock)), leaderboard_(directory_ + "leaderboard.txt"),
      alive_(std::make_shared<DesktopGameServices*>(this)) {}

// The listener is held as a plain pointer and not owned, so it must outlive the queued replies or
// be replaced by another init() first.
void DesktopGameServices::init(Listener* listener) {
    listener_ = listener;
    leaderboard_.load();
}

// The closure holds a weak pointer to alive_, which dies with this object, so a late reply finds
// nothing to lock. The listener is looked up when the reply runs, not when it is posted. Locking
// keeps only the small holder alive, so the object must not be destroyed on another thread while a
// reply runs.
void DesktopGameServices::answer(std::function<void(Listener&)> call) {
    std::weak_ptr<DesktopGameServices*> alive = alive_;
    engine::MainThreadQueue::getInstance().post([alive, call = std::move(call)] {
        if (const auto self = alive.lock(); self && (*self)->listener_) {
            call(*(*self)->listener_);
        }
    });
}

// The flag changes before the reply is posted, so isSignedIn() is already true when the listener
// hears of it. A second signIn() reports again.
void DesktopGameServices::signIn() {
    signedIn_ = true;
    answer([](Listener& listener) { listener.onConnectionStatusChanged(CONNECTED); });
}

void DesktopGameServices::signOut() {
    signedIn_ = false;
    answer([](Listener& listener) { listener.onConnectionStatusChanged(DISCONNECTED); });
}

std::string DesktopGameServices::getPlayerId() const {
    return signedIn_ ? PLAYER_ID : "";
}

// Signed out and an unknown field both give an empty string; a caller that must tell them apart
// has to ask isSignedIn().
std::string DesktopGameServices::getAccountInfo(const std::string& field) const {
    if (!signedIn_) {
        return "";
    }
    if (field == "playerId") {
        return PLAYER_ID;
    }
    return field == "displayName" ? "Player" : "";
}

// Windows roll back from the present moment instead of starting at midnight: with the clock at
// 1000000, DAILY starts at 913600 and WEEKLY at 395200. Other values, ALL_TIME among them, get the
// lowest possible time, which shuts out no entry.
std::time_t DesktopGameServices::windowStart(int timeSpan) const {
    switch (timeSpan) {
    case DAILY:
        return clock_() - kDay;
    case WEEKLY:
        return clock_() - 7 * kDay;
    default:
        return std::numeric_limits<std::time_t>::min();
    }
}

// The three comparisons must come before add(), or best() could return the new score itself and a
// record would no longer beat the stored best. With a single earlier score of 50 from two days
// ago, submitting 40 gives daily true, weekly false and all-time false.
void DesktopGameServices::submitScore(const std::string& leaderboard, long score) {
    const std::time_t now = clock_();
    const auto isBestSince = [&](std::time_t since) {
        const auto best = leaderboard_.best(leaderboard, since);
        // An empty window counts as beaten, so a first score is a best; a tie is not.
        return !best || score > *best;
    };
    const bool daily = isBestSince(windowStart(DAILY));
    const bool weekly = isBestSince(windowStart(WEEKLY));
    const bool allTime = isBestSince(windowStart(ALL_TIME));
    // When the score cannot be added, the listener gets no reply at all.
    if (!leaderboard_.add(leaderboard, score, now)) {
        return;
    }
    answer([=](Listener& listener) { listener.onScoreSubmitted(leaderboard, score, daily, weekly, allTime); });
}

// Without a score in the span there is only a log line and no reply, unlike the player-centred
// query, which then answers with an empty array. The time span is the only filter; collection is
// just handed back.
void DesktopGameServices::requestScore(const std::string& leaderboard, int timeSpan, int collection) {
    const auto best = leaderboard_.best(leaderboard, windowStart(timeSpan));
    if (!best) {
        engine::Log::info(kTag, "no local score yet for that leaderboard and time span");
        return;
    }
    const long score = *best;
    answer([=](Listener& listener) { listener.onScoreRetrieved(leaderboard, timeSpan, collection, score); });
}

// The reply is a JSON array of at most one row. A best of 120 with maxResults 10 gives
// [{"rank":1,"score":120,"playerId":"local-player"}]; no score in the span, or maxResults of 0 or
// less, gives [].
void DesktopGameServices::requestPlayerCenteredScores(const std::string& leaderboard, int timeSpan, int collection,
                                                      int maxResults) {
    const std::time_t since = windowStart(timeSpan);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> json(text);
    json.StartArray();
    // The lone player's row: the best of the span, which no other player can outrank.
    if (const auto best = leaderboard_.best(leaderboard, since); best && maxResults > 0) {
        json.StartObject();
        json.Key("rank");
        json.Int(1);
        json.Key("score");
        json.Int64(*best);
        json.Key("playerId");
        json.String(PLAYER_ID);
        json.EndObject();
    }
    json.EndArray();
    const std::string reply = text.GetString();
    answer([=](Listener& listener) {
        listener.onPlayerCenteredScoresRetrieved(leaderboard, timeSpan, collection, reply);
    });
}

void DesktopGameServices::showLeaderboard(const std::string& leaderboard) {
    const auto best = leaderboard_.best(leaderboard, std::numeric_limits<std::time_t>::min());
    // What the real services' own leaderboard screen would show, as a note.
    DesktopJavaSide::note(best ? "Leaderboard " + leaderboard + " (desktop stand-in)\n1. " + PLAYER_ID + "  " +
                                     std::to_string(*best)
                               : "Leaderboard " + leaderboard + " (desktop stand-in)\nno score yet");
}

// The store can hold many entries for one board; the set reduces them to one name each, in sorted
// order.
void DesktopGameServices::showAllLeaderboards() {
    std::set<std::string> names;
    for (const auto& entry : leaderboard_.entries()) {
        names.insert(entry.leaderboard);
    }
    for (const auto& name : names) {
        showLeaderboard(name);
    }
}

void DesktopGameServices::unlockAchievement(const std::string& achievement) {
    // insert() reports true just the first time, so unlocking again in the same run still answers,
    // but with newly false.
    const bool newly = unlocked_.insert(achievement).second;
    answer([=](Listener& listener) { listener.onAchievementUnlocked(achievement, newly); });
}

// A new achievement starts at 0 steps. Negative steps count as 0, so the total never falls.
void DesktopGameServices::incrementAchievement(const std::string& achievement, int steps) {
    constexpr int kMost = std::numeric_limits<int>::max();
    int& stored = steps_[achievement];
    const int added = std::max(steps, 0);
    // Compares with the room left instead of adding first, since signed overflow is undefined.
    // With 5 steps of room and 10 added, 10 > 5 and the total stays at the maximum. Both values
    // are non-negative, so the subtraction cannot overflow.
    stored = added > kMost - stored ? kMost : stored + added;
    const int total = stored;
    answer([=](Listener& listener) { listener.onIncrementalAchievementStepped(achievement, total); });
}

void DesktopGameServices::showAchievements() {
    engine::Log::info(kTag, "%zu achievements unlocked in this run", unlocked_.size());
}

std::optional<std::string> DesktopGameServices::savedGamePath(const std::string& name) const {
    if (!isSafeName(name)) {
        engine::Log::warn(kTag, "refusing a saved-game name that is not plain letters, digits, '_' or '-'");
        return std::nullopt;
    }
    return directory_ + "saved_game_" + name;
}

void DesktopGameServices::saveGameData(const std::string& name, const std::string& data) {
    const auto path = savedGamePath(name);
    // A refused name stops here before the file layer is touched, and is reported as false just
    // like a failed write.
    const bool written = path && engine::FileLayer::system().replaceSynced(*path, data);
    answer([written](Listener& listener) { listener.onSavedGameWritten(written); });
}

// An empty error string means success, so an existing but empty save arrives as empty data with no
// error. Any failed read is reported as "no saved game", whatever its cause.
void DesktopGameServices::loadGameData(const std::string& name) {
    const auto path = savedGamePath(name);
    std::string data;
    std::string error;
    if (!path) {
        error = "invalid name";
    } else if (engine::FileLayer::system().read(*path, data) != engine::FileLayer::ReadResult::Ok) {
        error = "no saved game";
        // Drops whatever a failed read may have left, so data never travels together with an
        // error.
        data.clear();
    }
    answer([=](Listener& listener) { listener.onSavedGameLoaded(data, error); });
}
