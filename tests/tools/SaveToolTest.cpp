/*
 * Runs the save tool's entry point in process against save files and checks its exit status, its
 * output and the file it leaves. The fixture writes a save through the game's own store, flushes
 * it and resets the shared settings, so each test starts from a file on disk. Values the tool sets
 * are mostly read back through the game's store, so a write is judged by what the game would load.
 * Statuses follow one scheme: 0 for success, 1 for a refused request and 2 for wrong usage. The
 * last test replaces the hand-made save with one produced by the game flow.
 */
#include "SaveTool.h"
#include "engine/core/UserDefault.h"
#include "model/GameConstant.h"
#include "scenes/GameFlowSandbox.h"
#include "services/AudioManager.h"
#include "storage/DataManager.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace {

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A save as the game writes it: encrypted store keys, plain service keys, a foreign key.
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        // The file is chosen before anything is saved, because the store's keys and the plain
        // settings end up in the same file.
        settings.setFilePath(path);
        DataManager& store = DataManager::getInstance();
        // The last argument asks for the encrypted form; HEART_COUNT passes false to make an entry
        // the tool cannot decrypt.
        store.saveData("KEY_GAME_COIN", 1234, true);
        store.saveData("KEY_GAME_HAS_BOUGHT_PIECE_32", true, true);
        store.saveData("TRILLION_KEY_FEVER_TIME", 2.5f, true);
        store.saveData("KEY_ACHIEVEMENT_DATA", "1,0,3;0,0,0", true);
        store.saveData("HEART_COUNT", 5, false); // not decryptable: saved plain by mistake
        settings.setBoolForKey("KEY_AUDIO", false);
        settings.setFloatForKey("KEY_AUDIO_VOLUME", 0.5f);
        settings.setStringForKey("SOMEONE_ELSES", "line\nbreak");
        // Flushed before the reset, so the values are in the file when the tool opens it.
        settings.flush();
        settings.reset();
    }

    int run(const std::vector<std::string>& arguments) {
        // Both streams are emptied first, so a check after run() sees the text of that call alone.
        out.str("");
        err.str("");
        return runSaveTool(arguments, out, err);
    }
    int loadInt(const std::string& key) {
        engine::UserDefault::getInstance().setFilePath(path);
        // The default of -7 is a value no test expects, so a missing or unreadable key cannot pass
        // for a successful write.
        const int value = DataManager::getInstance().loadData(key, -7, true);
        // Drops the loaded settings so they do not linger into the next run of the tool.
        engine::UserDefault::getInstance().reset();
        return value;
    }

    TempDirectory directory;
    // Declared after directory, which it calls while the fixture is being built. freshState comes
    // last and so is destroyed first, with the directory still there.
    const std::string path = directory.file("settings.txt");
    std::ostringstream out;
    std::ostringstream err;
    FreshProcessState freshState;
};

} // namespace

// Pins the whole format: keys sorted by name, then type and value between tabs, with "plain"
// marking unencrypted service keys. An entry that does not decrypt is shown with its raw text and
// leaves the status at 0. The line break in the foreign value is escaped, so each key keeps to one
// line.
TEST_F(SaveToolTest, DumpShowsEveryKeyInClear) {
    EXPECT_EQ(run({"dump", path}), 0) << err.str();
    EXPECT_EQ(out.str(), "HEART_COUNT\tint\t<does not decrypt: 5>\n"
                         "KEY_ACHIEVEMENT_DATA\tstring\t1,0,3;0,0,0\n"
                         "KEY_AUDIO\tbool plain\tfalse\n"
                         "KEY_AUDIO_VOLUME\tfloat plain\t0.5\n"
                         "KEY_GAME_COIN\tint\t1234\n"
                         "KEY_GAME_HAS_BOUGHT_PIECE_32\tbool\t1\n"
                         "SOMEONE_ELSES\tunknown\tline\\nbreak\n"
                         "TRILLION_KEY_FEVER_TIME\tfloat\t2.5\n");
}

TEST_F(SaveToolTest, GetAndSetGoThroughTheGamesOwnForms) {
    EXPECT_EQ(run({"get", path, "KEY_GAME_COIN"}), 0);
    EXPECT_EQ(out.str(), "1234\n");
    // A value with a leading dash must be taken as a number and not as an option.
    EXPECT_EQ(run({"set", path, "KEY_GAME_COIN", "-20"}), 0) << err.str();
    EXPECT_EQ(loadInt("KEY_GAME_COIN"), -20);
    // SetUp does not store this key, so set has to add an entry as well as replace one.
    EXPECT_EQ(run({"set", path, "KEY_GAME_SELECT_PIECE_10", "3"}), 0) << err.str();
    EXPECT_EQ(loadInt("KEY_GAME_SELECT_PIECE_10"), 3);
    // KEY_AUDIO is stored unencrypted, and set wants that confirmed with --plain; the bad-input
    // cases below check the refusal without it.
    EXPECT_EQ(run({"set", path, "KEY_AUDIO", "true", "--plain"}), 0) << err.str();
    EXPECT_EQ(run({"get", path, "KEY_AUDIO"}), 0);
    EXPECT_EQ(out.str(), "true\n");
    EXPECT_EQ(run({"dump", path}), 0);
    EXPECT_NE(out.str().find("KEY_GAME_COIN\tint\t-20\n"), std::string::npos);
}

TEST_F(SaveToolTest, BadInputIsNamedAndChangesNothing) {
    const std::string before = directory.read("settings.txt");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Status 1 covers well-formed commands that are refused, and 2 covers commands the tool cannot
    // parse. Piece 33 is refused although SetUp stores piece 32, so numbered keys are checked
    // against a range. The int cases cover trailing text and a number too big for 32 bits, and
    // "inf" shows that a float must be finite.
    const Case cases[] = {
        {{"get", path, "KEY_MISSING"}, 1, "has no key"},
        {{"get", path, "HEART_COUNT"}, 1, "does not decrypt"},
        {{"get", directory.file("none"), "KEY_GAME_COIN"}, 1, "no such file"},
        {{"dump", directory.file("none")}, 1, "no such file"},
        {{"set", directory.file("none"), "KEY_GAME_COIN", "1"}, 1, "no such file"},
        {{"set", path, "KEY_TYPO", "1"}, 1, "not a key the game stores"},
        {{"set", path, "KEY_GAME_HAS_BOUGHT_PIECE_33", "1"}, 1, "not a key the game stores"},
        {{"set", path, "KEY_GAME_COIN", "12x"}, 1, "not a valid int"},
        {{"set", path, "KEY_GAME_COIN", "99999999999"}, 1, "not a valid int"},
        {{"set", path, "KEY_GAME_IS_RAND_PIECE", "maybe"}, 1, "not a valid bool"},
        {{"set", path, "TRILLION_KEY_FEVER_TIME", "inf"}, 1, "not a valid float"},
        {{"set", path, "KEY_GAME_COIN", "1", "--plain"}, 1, "drop --plain"},
        {{"set", path, "KEY_AUDIO", "1"}, 1, "add --plain"},
        {{"decrypt", "not a ciphertext"}, 1, "does not decrypt"},
        {{"frobnicate", path}, 2, "usage"},
        {{}, 2, "usage"},
        {{"set", path, "KEY_GAME_COIN", "1", "--loud"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Compared after every case, so an unwanted write is pinned to the command that made it.
        EXPECT_EQ(directory.read("settings.txt"), before) << c.message;
    }
}

TEST_F(SaveToolTest, ADamagedFileIsShownButNeverWritten) {
    // Keeps the first 60 bytes, so the save breaks off early. Writing such a file back would make
    // the loss permanent, which is why set must fail and leave the bytes as they are.
    const std::string cut = directory.read("settings.txt").substr(0, 60);
    directory.write("settings.txt", cut);
    EXPECT_EQ(run({"dump", path}), 1);
    EXPECT_NE(err.str().find("damaged"), std::string::npos);
    EXPECT_EQ(run({"set", path, "KEY_GAME_COIN", "1"}), 1);
    EXPECT_EQ(directory.read("settings.txt"), cut);
}

// The fixed ciphertext ties the tool to one key and cipher: a change to either fails here, where a
// plain round trip would still pass.
TEST_F(SaveToolTest, EncryptAndDecryptUseTheStoreKey) {
    EXPECT_EQ(run({"encrypt", "1"}), 0);
    EXPECT_EQ(out.str(), "NfT2hXrGEL0=\n");
    EXPECT_EQ(run({"decrypt", "NfT2hXrGEL0="}), 0);
    EXPECT_EQ(out.str(), "1\n");
    // An empty result still counts as decrypted, with status 0, unlike the text refused in the
    // bad-input cases.
    EXPECT_EQ(run({"decrypt", "AAAAAA=="}), 0);
    EXPECT_EQ(out.str(), "\n");
}

TEST_F(SaveToolTest, DumpEscapesWhatIsNotPrintableText) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setFilePath(path);
    // Mixes a complete UTF-8 letter, two bytes that never occur in UTF-8, a three-byte character
    // missing its last byte, and a terminal escape sequence. Only the complete letter may come
    // through as it is; the rest must appear as hex escapes, so that printing a save cannot
    // control the terminal.
    settings.setStringForKey("SOMEONE_ELSES", "caf\xc3\xa9 \xff\xfe \xe3\x81 \x1b[2J");
    settings.flush();
    settings.reset();
    EXPECT_EQ(run({"dump", path}), 0) << err.str();
    EXPECT_NE(out.str().find("SOMEONE_ELSES\tunknown\tcaf\xc3\xa9 \\xff\\xfe \\xe3\\x81 \\x1b[2J\n"), std::string::npos)
        << out.str();
}

TEST_F(SaveToolTest, NewStartsAnEmptySaveAndNeverOverwrites) {
    const std::string fresh = directory.file("fresh.txt");
    EXPECT_EQ(run({"new", fresh}), 0) << err.str();
    EXPECT_EQ(run({"dump", fresh}), 0) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run({"set", fresh, "KEY_GAME_COIN", "500"}), 0) << err.str();
    EXPECT_EQ(run({"get", fresh, "KEY_GAME_COIN"}), 0);
    EXPECT_EQ(out.str(), "500\n");

    const std::string before = directory.read("settings.txt");
    // The link points at a file that does not exist. A check that follows links would find nothing
    // there, and creating the save would then write through to the target, so the link itself has
    // to count as existing.
    std::filesystem::create_symlink(directory.file("victim"), directory.file("link"));
    for (const std::string& existing : {path, directory.file("link")}) {
        EXPECT_EQ(run({"new", existing}), 1);
        EXPECT_NE(err.str().find("already exists"), std::string::npos) << err.str();
    }
    EXPECT_EQ(directory.read("settings.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(directory.file("victim")));
    // Parent folders are not created for the user; a missing one is an error.
    EXPECT_EQ(run({"new", directory.file("no/such/dir/save.txt")}), 1);
    EXPECT_NE(err.str().find("cannot create"), std::string::npos) << err.str();
}

TEST_F(SaveToolTest, ReadsOnlyRegularFilesWithinTheLimit) {
    // Opening a pipe for reading normally waits for a writer, so the tool has to refuse it without
    // blocking or this test would hang.
    ASSERT_EQ(mkfifo(directory.file("pipe").c_str(), 0600), 0);
    directory.write("huge", "");
    // One byte over the limit: 16 * 1024 * 1024 is 16777216, and the file is 16777217 bytes long.
    // Resizing sets the length without writing the contents.
    std::filesystem::resize_file(directory.file("huge"), 16 * 1024 * 1024 + 1);
    struct Case {
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {directory.file("pipe"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {directory.path(), "not a regular file"},
        {directory.file("huge"), "larger than the 16 MiB limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both commands are tried because set has to read the file before changing it, and must
        // refuse on the same grounds as dump.
        for (const auto& arguments : {std::vector<std::string>{"dump", c.name},
                                      std::vector<std::string>{"set", c.name, "KEY_GAME_COIN", "1"}}) {
            EXPECT_EQ(run(arguments), 1);
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        }
    }
    // The refused set commands must also leave the file's size and the pipe's type as they were.
    EXPECT_EQ(std::filesystem::file_size(directory.file("huge")), 16 * 1024 * 1024 + 1);
    EXPECT_EQ(std::filesystem::symlink_status(directory.file("pipe")).type(), std::filesystem::file_type::fifo);
}

// The tool's key table against a save the game itself wrote: from launch to the title, points earned,
// a purchase, a finished game, the sound switched off and the background.
TEST(SaveToolOnAGameSave, ReadsEveryValueTheGameWrote) {
    GameFlowSandbox flow;
    flow.launchToTitle();
    // These 1700 coins must read as 700 in the dump, so the tool has to show the balance left at
    // the end of the flow.
    flow.game().addCoin(1700);
    flow.game().buyItem(GameConstant::LUNCH_BOX, 1);
    flow.game().setupBlockPuzzle(nullptr, {}, 2000, nullptr);
    flow.game().finishBlockPuzzle();
    AudioManager::getInstance().setAudio(false);
    AppStartup::getDelegate()->applicationDidEnterBackground();
    const std::string path = engine::UserDefault::getInstance().getFilePath();

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSaveTool({"dump", path}, out, err), 0) << err.str();
    // Copied now because the get below appends to the same stream, which nothing clears here.
    const std::string dump = out.str();
    // The match stops at the tab, so the key and type are pinned but the value is not.
    EXPECT_NE(dump.find("KEY_ADS_CROSSPROMOTION_LC\tint plain\t"), std::string::npos) << dump;
    EXPECT_NE(dump.find("KEY_GAME_COIN\tint\t700\n"), std::string::npos) << dump;
    // Together these two checks keep the tool's key table in step with the game: a key this flow
    // stores but the table lacks would show up as unknown, and one listed with the wrong form may
    // fail to decrypt.
    EXPECT_EQ(dump.find("does not decrypt"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\tunknown\t"), std::string::npos) << dump;
    EXPECT_EQ(runSaveTool({"get", path, "KEY_ADS_CROSSPROMOTION_LC"}, out, err), 0) << err.str();
}
