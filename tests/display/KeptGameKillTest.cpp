#include "model/KeptGame.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ./scripts/test runs a short round; scripts/soak sets KOBARU_KILLS for a long one.
int killCount() {
    const char* set = std::getenv("KOBARU_KILLS");
    const int count = set != nullptr ? std::atoi(set) : 0;
    return count > 0 ? count : 12;
}

struct Event {
    std::string name; // keep, forget, resume, writing, written or unwritten
    std::string record;
};

std::optional<Event> parseLine(const std::string& line) {
    static const std::string kPrefix = "kept-game ";
    if (line.rfind(kPrefix, 0) != 0) {
        return std::nullopt;
    }
    const size_t space = line.find(' ', kPrefix.size());
    if (space == std::string::npos) {
        return std::nullopt;
    }
    return Event{line.substr(kPrefix.size(), space - kPrefix.size()), line.substr(space + 1)};
}

// The desktop player autoplaying whole games with its kept-game events on a pipe.
class Player {
public:
    explicit Player(const std::string& writable) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            close(fds[0]);
            setenv("KOBARU_KEPT_TRACE", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(KOBARU_DESKTOP_BINARY, KOBARU_DESKTOP_BINARY, "--autoplay", "--headless", "--software", "--mute",
                  "--frame", "90x144", "--games", "100000", "--speed", "16", "--writable", writable.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Player() {
        kill();
        if (out_ >= 0) {
            close(out_);
        }
    }

    bool started() const { return pid_ > 0 && out_ >= 0; }

    // The events printed until the deadline; with none, until the player's output ends.
    void readUntil(std::chrono::steady_clock::time_point deadline, std::vector<Event>& events) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return;
            }
            pollfd wait{out_, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            if (!readSome(events)) {
                return;
            }
        }
    }

    // SIGKILL, then every line the player wrote before it died.
    void killAndDrain(std::vector<Event>& events) {
        kill();
        while (readSome(events)) {
        }
    }

    bool diedBySignal() const { return killedBySignal_; }

private:
    bool readSome(std::vector<Event>& events) {
        char buffer[4096];
        const ssize_t count = read(out_, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        pending_.append(buffer, static_cast<size_t>(count));
        for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            if (auto event = parseLine(pending_.substr(0, end))) {
                events.push_back(*event);
            }
            pending_.erase(0, end + 1);
        }
        return true;
    }

    void kill() {
        if (pid_ <= 0) {
            return;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        killedBySignal_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    bool killedBySignal_ = false;
};

} // namespace

// The player is killed at random moments of autoplayed games and started again on the same
// settings. The player tells when the writer thread begins a write holding a kept record and when
// that write is durable, so after a kill the file holds the record of the last durable write or,
// when the kill fell inside a write, the record of that one. The restarted player must resume exactly
// that game, or start a fresh one when it is none.
TEST(KeptGameKill, ARestartResumesTheBoardOfTheLastDurableWrite) {
    const std::filesystem::path writable =
        std::filesystem::temp_directory_path() / ("kobaru-kill-" + std::to_string(getpid()));
    std::filesystem::create_directories(writable);
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> killAfterMilliseconds(300, 2500);
    std::string durable;                 // the record of the last durable write; empty: none kept
    std::optional<std::string> inFlight; // the record of a write begun and not ended at the kill
    int resumed = 0;
    std::array<int, 3> resumedInStage{}; // playing, toppings, past the finish
    int fresh = 0;
    int killedMidWrite = 0;
    int keeps = 0;
    int writes = 0;
    const int kills = killCount();
    for (int round = 0; round < kills; ++round) {
        Player player(writable.string() + "/");
        ASSERT_TRUE(player.started());
        std::vector<Event> events;
        player.readUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMilliseconds(random)),
                         events);
        player.killAndDrain(events);
        ASSERT_TRUE(player.diedBySignal()) << "the player stopped by itself in round " << round;
        if (events.empty()) {
            continue; // killed while starting up: the file is as it was
        }
        const std::string restored = events.front().name == "resume" ? events.front().record : std::string();
        ASSERT_TRUE(restored == durable || (inFlight && restored == *inFlight))
            << "round " << round << " restored \"" << restored << "\"\n but the last durable write held \"" << durable
            << "\" and the write in flight \"" << inFlight.value_or("(none)") << "\"";
        if (restored != durable) {
            ++killedMidWrite;
        }
        if (restored.empty()) {
            ++fresh;
        } else {
            std::string problem;
            const auto game = KeptGame::decode(restored, problem);
            ASSERT_TRUE(game) << problem;
            ++resumedInStage[static_cast<size_t>(game->stage)];
            ++resumed;
        }
        durable = restored;
        inFlight.reset();
        for (const Event& event : events) {
            if (event.name == "writing") {
                inFlight = event.record;
            } else if (event.name == "written") {
                ++writes;
                durable = event.record;
                inFlight.reset();
            } else if (event.name == "unwritten") {
                inFlight.reset();
            } else if (event.name == "keep") {
                ++keeps;
            }
        }
    }
    std::filesystem::remove_all(writable);
    EXPECT_GT(resumed, 0) << "no kill landed in a game";
    EXPECT_GT(writes, 0) << "no write was told";
    RecordProperty("resumed", resumed);
    RecordProperty("fresh", fresh);
    RecordProperty("killedMidWrite", killedMidWrite);
    std::printf("%d kills: %d resumed (%d in play, %d at the toppings, %d past the finish), %d fresh starts, %d "
                "inside a write; %d records kept in %d durable writes\n",
                kills, resumed, resumedInStage[0], resumedInStage[1], resumedInStage[2], fresh, killedMidWrite, keeps,
                writes);
}
