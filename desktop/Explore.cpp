#include "desktop/Explore.h"

#include "app/Game.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/ExploreChooser.h"
#include "desktop/ExploreHands.h"
#include "desktop/ExploreSaveWatch.h"
#include "desktop/ExploreScreens.h"
#include "desktop/ExploreServer.h"
#include "desktop/GameSpeed.h"
#include "desktop/Launch.h"
#include "desktop/standin/DesktopJavaSide.h"
#include "model/GameRandom.h"

#include "engine/core/BackgroundTask.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextOverflow.h"
#include "engine/core/TextureCache.h"
#include "engine/core/UserDefault.h"
#include "engine/desktop/DesktopHost.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Game time in which nothing a player could act on changes before the explorer looks for a way on.
constexpr double kQuietSeconds = 10;
// Steps toward the title or a board in play before a screen counts as a dead end.
constexpr int kRecoverySteps = 80;
// A screen's texts are checked once it has stood this long: pages slide in for 0.3 s.
constexpr int kSettledFrames = 30;
constexpr const char* kLogName = "explore.log";
constexpr size_t kWarmingGames = 2;
constexpr const char* kLocalServerArgument = "--server local";
// The achievement page's rows name their reward buttons so.
constexpr const char* kRewardButton = "receive_";

struct Census {
    size_t nodes = 0;
    size_t textures = 0;
};

class Explorer {
public:
    Explorer(const PlayerOptions& options, engine::DesktopHost& host, int argc, char** argv)
        : options_(options), host_(host), argc_(argc), argv_(argv), random_(options.seed), hands_(host),
          chooser_(random_, taps_), seed_(options.seed) {}

    int run();

private:
    bool prepare(std::string& error);
    bool startServer(PlayerOptions& launched, std::string& error);
    bool resume(const std::string& restartLine, std::string& error);
    void beforeStep();
    void boundary();
    void observe();
    void execute(const std::string& line);
    void restart();
    void quitChosen();
    void fail(const std::string& why);
    void report() const;
    bool missingPictures(std::string& names) const;
    void checkTexts(const std::string& screen);
    void takeCensus();

    const PlayerOptions& options_;
    engine::DesktopHost& host_;
    int argc_;
    char** argv_;
    ExploreRandom random_;
    ExploreHands hands_;
    ExploreChooser::Taps taps_;
    ExploreChooser chooser_;
    unsigned seed_;
    std::unique_ptr<ExploreSaveWatch> save_;
    // The explorer's own development server, when it plays against one.
    bool localServer_ = false;
    std::unique_ptr<ExploreServer> server_;
    // Its fault where a killed player stopped.
    std::string serverMode_ = "none";
    // The save watch's state where a killed player stopped.
    std::string savedState_ = "-";

    std::string writable_;
    std::string logPath_;
    std::ofstream log_;
    std::vector<std::string> replay_;
    size_t nextLine_ = 0;
    std::deque<std::string> todo_;

    double gameTime_ = 0;
    long steps_ = 0;
    int restarts_ = 0;
    bool done_ = false;
    std::string failure_;

    uint64_t lastPrint_ = 0;
    double lastChange_ = 0;
    bool recovering_ = false;
    int recoverySteps_ = 0;
    // Where the search for a way on began: a later screen may only be where its steps ran out.
    std::string recoveryFrom_;
    double recoveryStart_ = 0;
    bool swipeSent_ = false;
    std::vector<int> boardBeforeSwipe_;

    std::string screen_;
    int screenFrames_ = 0;
    bool censusDue_ = false;
    // Frames since anything a player could act on last moved: a page opened over a screen of the same
    // name slides in while the name stands.
    int stillFrames_ = 0;
    std::string textsChecked_;
    std::vector<Census> censuses_;
    Census level_;
    std::map<std::string, int> screens_;
    std::map<std::string, int> buttons_;
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// "a=1,b=2", or "-" when empty: one word of the log.
std::string encodeCounts(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [name, count] : counts) {
        std::string safe = name;
        for (char& c : safe) {
            c = c == ' ' || c == ',' || c == '=' ? '_' : c;
        }
        text += (text.empty() ? "" : ",") + safe + "=" + std::to_string(count);
    }
    return text.empty() ? "-" : text;
}

void decodeCounts(const std::string& text, std::map<std::string, int>& counts) {
    std::istringstream entries(text == "-" ? "" : text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        const size_t equals = entry.rfind('=');
        if (equals != std::string::npos) {
            counts[entry.substr(0, equals)] += std::atoi(entry.c_str() + equals + 1);
        }
    }
}

std::string word(const std::string& line, size_t index) {
    std::istringstream words(line);
    std::string found;
    for (size_t i = 0; i <= index && words >> found; ++i) {
        if (i == index) {
            return found;
        }
    }
    return "";
}

bool Explorer::prepare(std::string& error) {
    std::error_code made;
    localServer_ = options_.server == kLocalServer;
    writable_ = options_.writablePath;
    if (writable_.empty()) {
        writable_ = (std::filesystem::temp_directory_path() /
                     ("kobaru-explore-" + std::to_string(options_.seed) + "-" + std::to_string(::getpid())))
                        .string();
    }
    std::filesystem::create_directories(writable_, made);
    writable_ = std::filesystem::absolute(writable_, made).lexically_normal().string();
    engine::FileUtils::getInstance().setWritablePath(writable_);
    const bool replaying = !options_.replay.empty();
    logPath_ = replaying ? std::filesystem::absolute(options_.replay, made).string() : writable_ + "/" + kLogName;
    std::vector<std::string> lines = readLines(logPath_);
    if (replaying) {
        if (lines.empty()) {
            error = "cannot read the replay " + options_.replay;
            return false;
        }
        replay_ = lines;
        // The seed named in the log's first line names the failure's files.
        if (const size_t seed = lines.front().find("--seed "); seed != std::string::npos) {
            seed_ = static_cast<unsigned>(std::strtoul(lines.front().c_str() + seed + 7, nullptr, 10));
        }
        localServer_ = lines.front().find(kLocalServerArgument) != std::string::npos;
    } else if (options_.resume == 0) {
        lines.clear();
    }
    if (options_.resume > 0) {
        if (options_.resume > lines.size() || word(lines[options_.resume - 1], 0) != "restart") {
            error = "the log has no restart at line " + std::to_string(options_.resume);
            return false;
        }
        if (!resume(lines[options_.resume - 1], error)) {
            return false;
        }
        // The server's fault outlives the player.
        for (size_t line = options_.resume - 1; line-- > 0;) {
            if (word(lines[line], 0) == "server") {
                serverMode_ = word(lines[line], 1);
                break;
            }
        }
        nextLine_ = options_.resume;
    }
    if (!replaying) {
        log_.open(logPath_, options_.resume > 0 ? std::ios::app : std::ios::trunc);
        if (!log_) {
            error = "cannot write " + logPath_;
            return false;
        }
        if (options_.resume == 0) {
            log_ << "# kobaru-desktop --explore --seed " << options_.seed << " --minutes " << options_.minutes
                 << " --speed " << options_.speed << " --ads " << options_.ads
                 << (localServer_ ? std::string(" ") + kLocalServerArgument : "") << "\n";
        }
    }
    return true;
}

// "restart RANDOM TIME STEPS RESTARTS SAVE SCREENS BUTTONS": where the killed player stood.
bool Explorer::resume(const std::string& line, std::string& error) {
    std::istringstream words(line);
    std::string kind;
    uint64_t state = 0;
    std::string save;
    std::string screens;
    std::string buttons;
    if (!(words >> kind >> std::hex >> state >> std::dec >> gameTime_ >> steps_ >> restarts_ >> save >> screens >>
          buttons)) {
        error = "cannot read \"" + line + "\"";
        return false;
    }
    random_ = ExploreRandom(state);
    savedState_ = save;
    decodeCounts(screens, screens_);
    decodeCounts(buttons, buttons_);
    return true;
}

// With --server local, or a replay of a run that had it: the explorer's own server, its fault as the
// log left it, the game's client timed by frames, and the pictures from it decoded where they arrive,
// so that they show in the same frame in every run.
bool Explorer::startServer(PlayerOptions& launched, std::string& error) {
    launched.server = options_.server == kLocalServer ? "" : options_.server;
    if (!localServer_) {
        return true;
    }
    server_ = ExploreServer::start(error);
    if (!server_) {
        return false;
    }
    if (!server_->setMode(serverMode_)) {
        error = "the log's server fault \"" + serverMode_ + "\" is none the explorer knows";
        return false;
    }
    launched.server = server_->address();
    setServerClientFactory([this] { return server_->makeNetwork(); });
    engine::BackgroundTask::setThreadStarterForTesting([](std::function<void()> work) { work(); });
    chooser_.setServerModes(ExploreServer::modes());
    return true;
}

int Explorer::run() {
    std::string error;
    if (!prepare(error)) {
        std::fprintf(stderr, "kobaru-desktop: explore: %s\n", error.c_str());
        return 2;
    }
    PlayerOptions launched = options_;
    launched.writablePath = writable_;
    if (!startServer(launched, error)) {
        std::fprintf(stderr, "kobaru-desktop: explore: %s\n", error.c_str());
        return 1;
    }
    const bool started = launch(launched, host_, error);
    setServerClientFactory(nullptr);
    if (!started) {
        std::fprintf(stderr, "kobaru-desktop: explore: %s\n", error.c_str());
        return 1;
    }
    save_ = std::make_unique<ExploreSaveWatch>(engine::UserDefault::getInstance().getFilePath());
    if (!save_->restore(savedState_)) {
        std::fprintf(stderr, "kobaru-desktop: explore: cannot read the save's state \"%s\"\n", savedState_.c_str());
        return 2;
    }
    if (replay_.empty()) {
        // The game's own draws, the same in every run of the seed; the replay reads it from the log.
        todo_.push_back("seed " + std::to_string(random_.next() % 0x7fffffff));
    }
    lastChange_ = gameTime_;
    const GameSpeed speed(options_.speed);
    while (host_.pollEvents() && failure_.empty() && !done_) {
        speed.advanceFrame(kFrame, [this] { beforeStep(); });
        host_.finishFrame();
    }
    if (host_.quitRequested() && failure_.empty() && !done_) {
        quitChosen();
    }
    if (!failure_.empty()) {
        return 1;
    }
    report();
    engine::Director::getInstance().end();
    if (options_.writablePath.empty() && options_.replay.empty()) {
        std::error_code removed;
        std::filesystem::remove_all(writable_, removed);
    }
    return 0;
}

void Explorer::beforeStep() {
    if (!failure_.empty() || done_) {
        return;
    }
    if (server_) {
        server_->beforeFrame(engine::Director::getInstance().isAnimating());
    }
    // In the background the frame loop stands still, and so does the game's time.
    if (engine::Director::getInstance().isAnimating()) {
        gameTime_ += kFrame;
        ++screenFrames_;
        ++stillFrames_;
    }
    gameTime_ += hands_.takeStalledSeconds();
    if (!hands_.busy()) {
        boundary();
    }
    hands_.step();
}

// Between two lines of the log: the checks, then the next line.
void Explorer::boundary() {
    observe();
    if (!failure_.empty()) {
        return;
    }
    if (todo_.empty()) {
        if (!replay_.empty()) {
            if (nextLine_ >= replay_.size()) {
                done_ = true;
                return;
            }
            // Notes take no frame, as they took none when they were written.
            while (nextLine_ < replay_.size() && replay_[nextLine_].rfind('#', 0) == 0) {
                ++nextLine_;
            }
            if (nextLine_ >= replay_.size()) {
                done_ = true;
                return;
            }
            todo_.push_back(replay_[nextLine_++]);
        } else if (gameTime_ >= options_.minutes * 60) {
            done_ = true;
            return;
        } else {
            const std::vector<std::string> lines = recovering_ ? chooser_.recover() : chooser_.explore();
            todo_.insert(todo_.end(), lines.begin(), lines.end());
        }
    }
    const std::string line = todo_.front();
    todo_.pop_front();
    if (log_.is_open() && word(line, 0) != "restart") {
        log_ << line << "\n";
        log_.flush();
    }
    execute(line);
}

void Explorer::observe() {
    const std::string screen = ExploreScreens::screenName();
    if (screen != screen_) {
        if (options_.verbose) {
            std::printf("explore: %.1f s: %s\n", gameTime_, screen.c_str());
        }
        screen_ = screen;
        screenFrames_ = 0;
        censusDue_ = screen == "loading";
        ++screens_[screen];
        // The tour's name for a game that goes on from a kept one, in the coverage only.
        if (censusDue_ && ExploreScreens::resumingAKeptGame()) {
            ++screens_["resumed"];
        }
    }
    if (censusDue_ && screenFrames_ >= kSettledFrames && !engine::Director::getInstance().isInTransition()) {
        censusDue_ = false;
        takeCensus();
    }
    std::string missing;
    if (missingPictures(missing)) {
        fail(screen + " asks for pictures that are not there:" + missing);
        return;
    }
    std::string broken;
    if (!save_->check(broken)) {
        fail(broken);
        return;
    }
    const uint64_t print = ExploreScreens::fingerprint();
    if (print != lastPrint_) {
        stillFrames_ = 0;
    }
    if (const std::string shown = screen + " " + std::to_string(print);
        screenFrames_ >= kSettledFrames && stillFrames_ >= kSettledFrames && textsChecked_ != shown) {
        checkTexts(screen);
        textsChecked_ = shown;
        if (!failure_.empty()) {
            return;
        }
    }
    if (swipeSent_) {
        swipeSent_ = false;
        if (recovering_ && ExploreScreens::boardInPlay() && ExploreScreens::boardLevels() != boardBeforeSwipe_) {
            recovering_ = false;
            lastChange_ = gameTime_;
        }
    }
    if (print != lastPrint_) {
        lastPrint_ = print;
        lastChange_ = gameTime_;
    }
    if (recovering_ && ExploreScreens::atTitle()) {
        recovering_ = false;
        lastChange_ = gameTime_;
    }
    if (!recovering_ && gameTime_ - lastChange_ >= kQuietSeconds) {
        recovering_ = true;
        recoverySteps_ = 0;
        recoveryFrom_ = screen;
        recoveryStart_ = gameTime_;
        chooser_.endRecovery();
        if (log_.is_open()) {
            log_ << "# nothing changed for " << kQuietSeconds << " s on " << screen << ": looking for a way on\n";
        }
    }
    if (recovering_ && recoverySteps_ >= kRecoverySteps) {
        char since[32];
        std::snprintf(since, sizeof since, "%.1f", recoveryStart_);
        fail("stuck on " + screen + (recoveryFrom_ != screen ? " (the search began on " + recoveryFrom_ + ")" : "") +
             ": " + std::to_string(kRecoverySteps) + " steps on visible buttons and the back key from " + since +
             " s on reach neither the title nor a board in play");
    }
}

void Explorer::execute(const std::string& line) {
    const std::string kind = word(line, 0);
    if (kind.empty() || kind[0] == '#') {
        return;
    }
    if (kind != "wait" && kind != "seed") {
        ++steps_;
        if (recovering_) {
            ++recoverySteps_;
        }
    }
    if (const size_t mark = line.find(" # "); kind == "tap" && mark != std::string::npos) {
        const std::string name = line.substr(mark + 3);
        ++buttons_[name];
        // An achievement's reward taken: the tour's name for what its page then shows.
        if (name.rfind(kRewardButton, 0) == 0) {
            ++screens_["achievement-reward"];
        }
        ++taps_[ExploreChooser::tapKey(screen_, line)];
    }
    std::string error;
    if (kind == "seed") {
        GameRandom::seed(std::stol(word(line, 1)));
    } else if (kind == "restart") {
        restart();
    } else if (kind == "server") {
        if (!server_ || !server_->setMode(word(line, 1))) {
            fail(server_ ? "no server fault \"" + word(line, 1) + "\"" : "a server step without --server local");
        }
    } else if (kind == "ads") {
        const std::string mode = word(line, 1);
        if (auto* side = dynamic_cast<DesktopJavaSide*>(&CommonFunction::getInstance())) {
            side->ads().setMode(mode == "fail"   ? AdStandIn::Mode::Fail
                                : mode == "none" ? AdStandIn::Mode::None
                                                 : AdStandIn::Mode::Normal);
        }
    } else {
        if (kind == "drag") {
            swipeSent_ = true;
            boardBeforeSwipe_ = ExploreScreens::boardLevels();
        }
        if (!hands_.take(line, error)) {
            fail(error);
        }
    }
}

// The player ended through its own quit (the back key's dialog): the player starts again and the
// exploration goes on, as a player would open the game again. The log holds a restart here.
void Explorer::quitChosen() {
    if (replay_.empty()) {
        restart();
        return;
    }
    while (nextLine_ < replay_.size() && replay_[nextLine_].rfind('#', 0) == 0) {
        ++nextLine_;
    }
    if (nextLine_ < replay_.size() && word(replay_[nextLine_], 0) == "restart") {
        ++nextLine_;
        restart();
        return;
    }
    fail("the player quit where the log goes on");
}

// The whole player killed and started again on the same save: this process becomes a new player
// that reads the log up to here and goes on.
void Explorer::restart() {
    const size_t resumeAt = replay_.empty() ? 0 : nextLine_;
    std::vector<std::string> arguments;
    for (int i = 0; i < argc_; ++i) {
        const std::string argument = argv_[i];
        if ((argument == "--resume" || argument == "--writable") && i + 1 < argc_) {
            ++i;
            continue;
        }
        arguments.push_back(argument);
    }
    if (replay_.empty()) {
        char state[32];
        std::snprintf(state, sizeof state, "%" PRIx64, random_.state());
        log_ << "restart " << state << " " << gameTime_ << " " << steps_ << " " << restarts_ + 1 << " "
             << save_->state() << " " << encodeCounts(screens_) << " " << encodeCounts(buttons_) << "\n";
        log_.close();
    }
    const size_t lines = replay_.empty() ? readLines(logPath_).size() : resumeAt;
    arguments.insert(arguments.end(), {"--writable", writable_, "--resume", std::to_string(lines)});
    std::vector<char*> exec;
    for (std::string& argument : arguments) {
        exec.push_back(argument.data());
    }
    exec.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", exec.data());
    fail("cannot start the player again");
}

bool Explorer::missingPictures(std::string& names) const {
    for (const std::string& frame : engine::SpriteFrameCache::getInstance().getMissingFrames()) {
        names += " " + frame;
    }
    for (const std::string& file : engine::TextureCache::getInstance().getMissingFiles()) {
        names += " " + file;
    }
    return !names.empty();
}

void Explorer::checkTexts(const std::string& screen) {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    if (scene == nullptr) {
        return;
    }
    const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    std::string overflows;
    for (const engine::TextOverflow& overflow : engine::findTextOverflows(*scene, visible)) {
        // A page slid away whole, waiting above the screen to come back, shows nothing.
        if (!overflow.pastArea && !overflow.drawn.intersectsRect(visible)) {
            continue;
        }
        overflows += (overflows.empty() ? "" : "; ") + describe(overflow);
    }
    if (!overflows.empty()) {
        fail(screen + " draws text outside its area: " + overflows);
    }
}

size_t subtreeSize(const engine::Node& node) {
    size_t size = 1;
    for (const engine::Node* child : node.getChildren()) {
        size += subtreeSize(*child);
    }
    return size;
}

// At each new game's loading scene: the first two warm the caches and set the level; no later one may
// hold more live nodes or textures than that. The stand-in's overlay is left out: it draws the Java
// side's own views (banners, notes, the back key's dialog), which come and go with the explorer's own
// steps and are on screen, not left behind. Textures only the cache holds are left out too: they are
// pictures seen once (a page, the last language), which the cache lets go on a memory warning.
void Explorer::takeCensus() {
    size_t overlay = 0;
    if (auto* side = dynamic_cast<DesktopJavaSide*>(&CommonFunction::getInstance())) {
        overlay = subtreeSize(*side->overlay());
    }
    const Census now{engine::Node::getLiveCount() - overlay, engine::TextureCache::getInstance().getUsedTextureCount()};
    censuses_.push_back(now);
    if (options_.verbose) {
        std::printf("explore: at loading %zu: %zu nodes, %zu textures in use\n", censuses_.size(), now.nodes,
                    now.textures);
    }
    if (censuses_.size() <= kWarmingGames) {
        level_.nodes = std::max(level_.nodes, now.nodes);
        level_.textures = std::max(level_.textures, now.textures);
        return;
    }
    if (now.nodes > level_.nodes || now.textures > level_.textures) {
        fail("at a new game's loading scene " + std::to_string(now.nodes) + " live nodes and " +
             std::to_string(now.textures) + " textures in use, above the level of " + std::to_string(level_.nodes) +
             " and " + std::to_string(level_.textures));
    }
}

void Explorer::fail(const std::string& why) {
    if (!failure_.empty()) {
        return;
    }
    failure_ = why;
    std::fprintf(stderr, "kobaru-desktop: explore (seed %u, %.1f s of game time, step %ld): %s\n", seed_, gameTime_,
                 steps_, why.c_str());
    std::string seen;
    for (const ExploreScreens::VisibleButton& button : ExploreScreens::visibleButtons()) {
        char place[32];
        std::snprintf(place, sizeof place, "@%.0f,%.0f", button.centre.x, button.centre.y);
        seen += " " + button.name + place;
    }
    engine::Director& director = engine::Director::getInstance();
    std::fprintf(stderr, "kobaru-desktop: explore: the buttons in view:%s; input %s, %s\n",
                 seen.empty() ? " none" : seen.c_str(), director.getEventDispatcher().isEnabled() ? "on" : "off",
                 director.isInTransition() ? "in a scene change" : "no scene change");
    std::error_code ignored;
    const std::string stem = std::filesystem::current_path(ignored).string() + "/explore-seed-" + std::to_string(seed_);
    if (replay_.empty()) {
        log_ << "# failed: " << why << "\n";
        log_.close();
        std::filesystem::copy_file(logPath_, stem + ".replay", std::filesystem::copy_options::overwrite_existing,
                                   ignored);
        std::fprintf(stderr, "kobaru-desktop: explore: the replay is %s.replay\n", stem.c_str());
    }
    // The save as the failure left it, for a look or a run of its own with --writable.
    std::fprintf(stderr, "kobaru-desktop: explore: the save folder is %s\n", writable_.c_str());
    engine::Renderer* renderer = director.getRenderer();
    if (renderer == nullptr) {
        director.setRenderer(&host_.renderer());
    }
    host_.screenshot(stem + ".png");
    director.step(0);
    host_.finishFrame();
    director.setRenderer(renderer);
}

void Explorer::report() const {
    std::printf("explore: seed %u, %ld steps in %.0f s of game time, %d restarts; final state %016" PRIx64 "\n", seed_,
                steps_, gameTime_, restarts_, ExploreScreens::fingerprint());
    std::printf("explore: screens reached:");
    for (const auto& [screen, count] : screens_) {
        std::printf(" %s %d", screen.c_str(), count);
    }
    std::printf("\nexplore: buttons tapped:");
    for (const auto& [button, count] : buttons_) {
        std::printf(" %s %d", button.c_str(), count);
    }
    std::printf("\n");
}

} // namespace

int runExplore(const PlayerOptions& options, engine::DesktopHost& host, int argc, char** argv) {
    Explorer explorer(options, host, argc, argv);
    return explorer.run();
}
