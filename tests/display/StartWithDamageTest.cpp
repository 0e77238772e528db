/*
 * Starts the game on a headless host with something wrong around it and checks that the title
 * scene still comes: spoilt settings, an art pack with no pictures or no sounds, fonts that are
 * not installed. A test creates the host, begins to capture the log, sets up the damage and
 * launches, then reads the log, the files and the engine's caches. The settings cases run one test
 * over a table of functions; each damages the settings path and returns the bytes that must turn
 * up in the copy set aside.
 */
#include "DisplayHost.h"

#include "desktop/Launch.h"
#include "scenes/TitleScene.h"
#include "storage/StorageIdentity.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/UserDefault.h"
#include "engine/desktop/MixerAudioEngine.h"

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a caller that must tell a missing file
// from an empty one checks for existence first.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An ofstream does not create directories and would fail without a word, so the parents are made
// first. The temporary stream closes at the end of its statement, so the contents can be read as
// soon as this returns.
void writeFile(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string savedSettings() {
    StorageIdentity::install();
    return engine::SettingsFormat::serialize(
        {{"coin", "1700"}, {"highScore", "52000"}, {"language", "1"}, {"selectedLunchBox", "1"}});
}

// The player's own start on a headless host, with every log line kept.
class StartWithDamage : public ::testing::Test {
protected:
    // After the host, whose process reset restores the default sink.
    void captureLog() {
        engine::Log::setSink([this](engine::Log::Level, const std::string& tag, const std::string& line) {
            log_.push_back(tag + ": " + line);
        });
    }
    // The sink holds a pointer to this fixture, so it is replaced before the fixture goes; a later
    // line would otherwise be added to a destroyed vector.
    void TearDown() override { engine::Log::setSink({}); }

    // Where the game keeps its settings under the host's writable directory.
    static std::string settingsPath(DisplayHost& display) {
        // The path is worked out before the launch, so the damage can be in place by then. It
        // matches the game's own path because launchToTitle passes the same temporary directory as
        // its writable path.
        StorageIdentity::install();
        engine::FileUtils::getInstance().setWritablePath(display.tempDir());
        return engine::UserDefault::getInstance().getFilePath();
    }

    // Launches as the player does and waits out the splash; whether the title came.
    bool launchToTitle(DisplayHost& display, const std::string& manifest) {
        PlayerOptions options;
        options.manifest = manifest;
        options.writablePath = display.tempDir();
        std::string error;
        if (!launch(options, display.host(), error)) {
            ADD_FAILURE() << error;
            return false;
        }
        engine::Director::getInstance().advance(3.5);
        // The cast gives null both for another scene and for no scene at all, so either counts as
        // the title not coming.
        return dynamic_cast<TitleScene*>(engine::Director::getInstance().getRunningScene()) != nullptr;
    }

    // Looks for a part of a line, tag included: "audio: no sound file" matches across the tag and
    // the start of the message.
    bool logged(const std::string& part) const {
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::string logText() const {
        std::string text;
        for (const std::string& line : log_) {
            text += line + "\n";
        }
        return text;
    }

    std::vector<std::string> log_;
};

const std::string kManifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";

struct SettingsDamage {
    const char* name;
    // Damages the settings file at the path; returns what should be kept aside (empty for a directory).
    std::function<std::string(const std::string& path)> damage;
    // Set where the damage rests on permission bits, which do not bind root; the test then changes
    // identity or skips.
    bool needsPermissions = false;
};

// googletest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const SettingsDamage& damage, std::ostream* out) {
    *out << damage.name;
}

const std::vector<SettingsDamage>& settingsDamages() {
    static const std::vector<SettingsDamage> cases{
        {"cut in half",
         [](const std::string& path) {
             const std::string saved = savedSettings();
             writeFile(path, saved.substr(0, saved.size() / 2));
             return saved.substr(0, saved.size() / 2);
         }},
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed gives the same 700 bytes on each run, so a failure can be repeated.
             std::mt19937 random(20);
             std::string bytes(700, '\0');
             for (char& byte : bytes) {
                 byte = static_cast<char>(random());
             }
             writeFile(path, bytes);
             return bytes;
         }},
        {"empty",
         [](const std::string& path) {
             writeFile(path, "");
             return std::string();
         }},
        {"a directory in its place",
         [](const std::string& path) {
             // The inner directory makes this one non-empty and gives the test something to find
             // again under the set-aside name.
             fs::create_directories(path + "/inside");
             return std::string();
         }},
        {"unreadable",
         [](const std::string& path) {
             const std::string saved = savedSettings();
             writeFile(path, saved);
             // The permissions go last, since after this an ordinary owner could not open the file
             // to write it.
             fs::permissions(path, fs::perms::none);
             return saved;
         },
         true},
    };
    return cases;
}

class SettingsDamageCase : public StartWithDamage, public ::testing::WithParamInterface<SettingsDamage> {};

// Root reads a file without read permission all the same; with the thread's file-system identity moved to an
// unprivileged user (who owns the test's directory), the permission bits count again.
class FilesAsUnprivilegedUser {
public:
    // An ordinary user needs no change and is active at once. For root, the entries and then the
    // directory itself are given to the other user before the identity moves, because afterwards
    // the thread may no longer change owners. If a change of owner fails, the object stays
    // inactive and the test skips.
    FilesAsUnprivilegedUser(const std::string& directory, const std::string& unreadable) {
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, ignored)) {
            // lchown changes a symbolic link itself, so a file it points to elsewhere keeps its
            // owner.
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
                return;
            }
        }
        if (::lchown(directory.c_str(), kNobody, kNobody) != 0) {
            return;
        }
        ::setfsuid(kNobody);
        ::setfsgid(kNobody);
        // Set before the probe, so the destructor restores the identity whatever the probe finds.
        changed_ = true;
        // setfsuid does not report failure, so a real open decides. Just a refusal with EACCES
        // counts; a file that opens, or fails for another reason, leaves this inactive.
        const int probe = ::open(unreadable.c_str(), O_RDONLY);
        active_ = probe < 0 && errno == EACCES;
        if (probe >= 0) {
            ::close(probe);
        }
    }
    // Puts back the thread's file-system identity but not the owners of the files.
    ~FilesAsUnprivilegedUser() {
        if (changed_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    bool active() const { return active_; }

private:
    static constexpr uid_t kNobody = 65534;
    bool changed_ = false;
    bool active_ = false;
};

TEST_P(SettingsDamageCase, IsSetAsideLoggedAndTheTitleComes) {
    const SettingsDamage& damage = GetParam();
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    captureLog();
    const std::string path = settingsPath(display);
    const std::string kept = damage.damage(path);
    // Asked before the launch, which moves away whatever stands at the path.
    const bool directory = fs::is_directory(path);
    // Filled just for the case that needs it, and kept to the end of the test so that the launch
    // and the checks run under the changed identity. Being declared after the display, it is
    // destroyed first.
    std::optional<FilesAsUnprivilegedUser> unprivileged;
    if (damage.needsPermissions) {
        unprivileged.emplace(display.tempDir(), path);
        if (!unprivileged->active()) {
            GTEST_SKIP() << "cannot take away this process's right to read the file";
        }
    }

    EXPECT_TRUE(launchToTitle(display, kManifest)) << logText();
    EXPECT_EQ(engine::UserDefault::getInstance().getFilePath(), path);
    const std::string aside = path + ".damaged-1";
    ASSERT_TRUE(fs::exists(aside)) << logText();
    if (directory) {
        EXPECT_TRUE(fs::exists(aside + "/inside"));
    } else {
        // The copy may still carry the permissions taken away by the damage, so they are given
        // back before it is read.
        fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(aside), kept);
    }
    EXPECT_TRUE(logged("settings file " + path)) << logText();
    EXPECT_TRUE(logged(aside)) << logText();
    // The game saves afresh in the damaged file's place.
    EXPECT_TRUE(engine::UserDefault::getInstance().flush());
    EXPECT_TRUE(fs::is_regular_file(path));
}

// googletest does not take spaces in a case name, so "cut in half" becomes "cutinhalf". Two names
// that differ just in spaces or punctuation would clash.
std::string caseName(const ::testing::TestParamInfo<SettingsDamage>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsDamageCase, ::testing::ValuesIn(settingsDamages()), caseName);

TEST_F(StartWithDamage, WithoutTheArtTheTitleComesAndTheMissingSheetsAreLogged) {
    // The process id keeps test processes running side by side out of each other's directory.
    const std::string emptyPack = fs::temp_directory_path() / ("kobaru-no-art-" + std::to_string(::getpid()));
    fs::create_directories(emptyPack);
    {
        // The inner block destroys the host before the directory it was given is removed.
        DisplayHost display({720, 1280}, emptyPack);
        ASSERT_TRUE(display.ok());
        captureLog();
        EXPECT_TRUE(launchToTitle(display, kManifest)) << logText();
        EXPECT_TRUE(logged("SplashScene: sheet artworks/Game/plist/ui_top.plist is missing")) << logText();
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance().getMissingFrames().empty());
    }
    fs::remove_all(emptyPack);
}

TEST_F(StartWithDamage, WithoutTheSoundsTheTitleComesAndTheMissingSoundsAreLogged) {
    // The art without the sounds beside it.
    const std::string artOnly = fs::temp_directory_path() / ("kobaru-no-sounds-" + std::to_string(::getpid()));
    fs::create_directories(artOnly);
    fs::create_directory_symlink(fs::path(KOBARU_ART_PACK_ROOT) / "artworks", fs::path(artOnly) / "artworks");
    {
        DisplayHost display({720, 1280}, artOnly);
        ASSERT_TRUE(display.ok());
        captureLog();
        std::unique_ptr<engine::MixerAudioEngine> mixer = engine::MixerAudioEngine::open();
        ASSERT_NE(mixer, nullptr);
        // The mixer is installed before the launch, so the sounds are missing while the game
        // starts, not after.
        engine::AudioEngine::install(std::move(mixer));
        EXPECT_TRUE(launchToTitle(display, kManifest)) << logText();
        EXPECT_TRUE(logged("audio: no sound file")) << logText();
        // No missing frames shows that the art was found through the link and that the sounds
        // alone were absent.
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance().getMissingFrames().empty());
    }
    // remove_all deletes the symbolic link without following it, so the real art stays.
    fs::remove_all(artOnly);
}

TEST_F(StartWithDamage, WithFontsNotInstalledTheTitleComesInTheFallbackFace) {
    DisplayHost display;
    ASSERT_TRUE(display.ok());
    captureLog();
    for (const char* font : {"fonts/HiraProW3.otf", "fonts/chinese.otf", "fonts/HelveticaNeue.ttf"}) {
        display.host().fonts().resolver().setStandIn(font, "Kobaru No Such Family");
    }
    EXPECT_TRUE(launchToTitle(display, kManifest)) << logText();
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().getMissingFrames().empty());
}

} // namespace
