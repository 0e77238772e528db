/*
 * Tests how DataManager turns values into text, encrypts them and sends them to the settings file,
 * the cloud document or nowhere, depending on the storage mode. The fixture points the shared
 * settings at a file in a temporary directory, and the tests look at the stored text directly as
 * well as through loadData. The manager and the settings are single shared instances, so mode,
 * service and file path carry over between calls within a test. Writes to the file finish later
 * than the save that asked for them, so tests that read the file itself wait for them first.
 */
#include "storage/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/UserDefault.h"
#include "storage/DataEncryptor.h"
#include "support/FreshProcessState.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the cloud: keeps the name and the document of each save in the order received.
class RecordingSavedGameService : public SavedGameService {
public:
    void saveGameData(const std::string& name, const std::string& data) override {
        names.push_back(name);
        documents.push_back(data);
    }
    std::vector<std::string> names;
    std::vector<std::string> documents;
};

class DataManagerTest : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the path is set last.
    void SetUp() override { settings.setFilePath(directory.file("settings.txt")); }
    // Goes round DataManager to show the text as stored, still encrypted where it was. The marker
    // tells a missing key from a stored empty string.
    std::string stored(const std::string& key) { return settings.getStringForKey(key, "<absent>"); }

    // Declared first and so destroyed last: the directory is still there while freshState is
    // destroyed.
    TempDirectory directory;
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    DataManager& store = DataManager::getInstance();
    FreshProcessState freshState;
};

} // namespace

TEST_F(DataManagerTest, ValuesAreStoredInTheirTextForms) {
    store.saveData("int", -5, false);
    store.saveData("true", true, false);
    store.saveData("false", false, false);
    store.saveData("float one", 1.0f, false);
    store.saveData("float quarter", 0.25f, false);
    store.saveData("float big", 12345678.0f, false);
    store.saveData("float tenth", 0.1f, false);
    store.saveData("double tenth", 0.1, false);
    store.saveData("double third", 1.0 / 3.0, false);
    // A string literal converts to bool more readily than to std::string, so this also guards
    // against the bool overload taking it and storing "1".
    store.saveData("string", "a;b,c", false);
    // Floats carry 7 significant digits and doubles 16. So 12345678 rounds to 1.234568e+07 and
    // loses its last digit, while 0.1 comes out short in both types.
    const std::pair<const char*, const char*> expected[] = {
        {"int", "-5"},
        {"true", "1"},
        {"false", "0"},
        {"float one", "1"},
        {"float quarter", "0.25"},
        {"float big", "1.234568e+07"},
        {"float tenth", "0.1"},
        {"double tenth", "0.1"},
        {"double third", "0.3333333333333333"},
        {"string", "a;b,c"},
    };
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(stored(key), text) << key;
    }
    EXPECT_EQ(store.loadData("int", 0, false), -5);
    EXPECT_EQ(store.loadData("float tenth", 0.0f, false), 0.1f);
}

TEST_F(DataManagerTest, EncryptedValuesRoundTripThroughTheFile) {
    ASSERT_TRUE(store.saveData("KEY_GAME_COIN", 1234, true));
    ASSERT_TRUE(store.saveData("KEY_GAME_IS_RAND_PIECE", true, true));
    ASSERT_TRUE(store.saveData("TRILLION_KEY_FEVER_TIME", 2.5f, true));
    ASSERT_TRUE(store.saveData("HM_DIFF", 1e-300, true));
    ASSERT_TRUE(store.saveData("KEY_ACHIEVEMENT_DATA", std::string("1,0,3;0,0,0"), true));
    // The single character "1" encrypts to eight bytes, one word of data and one of length, and
    // base64 writes eight bytes as 12 characters.
    EXPECT_EQ(stored("KEY_GAME_IS_RAND_PIECE").size(), 12u);
    EXPECT_EQ(DataEncryptor::getInstance().decrypt(stored("KEY_GAME_COIN"), DataManager::storeKey()), "1234");

    // Setting the path again, even to the same file, makes the settings read it anew, so the loads
    // below do not just return what was kept in memory.
    settings.setFilePath(directory.file("settings.txt"));
    EXPECT_EQ(store.loadData("KEY_GAME_COIN", 0, true), 1234);
    EXPECT_TRUE(store.loadData("KEY_GAME_IS_RAND_PIECE", false, true));
    EXPECT_EQ(store.loadData("TRILLION_KEY_FEVER_TIME", 0.0f, true), 2.5f);
    EXPECT_EQ(store.loadData("HM_DIFF", 0.0, true), 1e-300);
    EXPECT_EQ(store.loadData("KEY_ACHIEVEMENT_DATA", "", true), "1,0,3;0,0,0");
}

TEST_F(DataManagerTest, AbsentKeysGiveTheDefaultWithoutDecrypting) {
    EXPECT_EQ(store.loadData("absent", 7, true), 7);
    EXPECT_EQ(store.loadData("absent", -1, true), -1);
    EXPECT_FALSE(store.loadData("absent", false, true));
    EXPECT_EQ(store.loadData("absent", 0.5f, true), 0.5f);
    EXPECT_EQ(store.loadData("absent", 0.25, true), 0.25);
    // The default is returned as given. Put through decryption, "0" would come back as an empty
    // string.
    EXPECT_EQ(store.loadData("absent", "0", true), "0");
    // Loading with a default does not store that default.
    EXPECT_EQ(stored("absent"), "<absent>");
}

// An integer may have leading white space, one sign and trailing text. Text with no number, or a
// number beyond int, gives -1 and not the caller's default of 0. A bool is true when that integer
// is not 0, so "abc" reads as true by way of -1.
TEST_F(DataManagerTest, StoredTextsParseByTheTypedRules) {
    struct Case {
        std::string text;
        int asInt;
        bool asBool;
    };
    const Case cases[] = {
        {"-5", -5, true},
        {"0", 0, false},
        {"abc", -1, true},
        {"", -1, true},
        {"99999999999", -1, true},
        {"-99999999999", -1, true},
        {" 42", 42, true},
        {"12abc", 12, true},
        {"+3", 3, true},
        {"+-3", -1, true},
        {"2147483647", 2147483647, true},
    };
    for (const Case& c : cases) {
        settings.setStringForKey("key", c.text);
        EXPECT_EQ(store.loadData("key", 0, false), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(store.loadData("key", false, false), c.asBool) << '"' << c.text << '"';
    }
    settings.setStringForKey("key", "abc");
    // Floats and doubles differ from integers here: text with no number gives back the caller's
    // default.
    EXPECT_EQ(store.loadData("key", 4.5f, false), 4.5f);
    EXPECT_EQ(store.loadData("key", 4.5, false), 4.5);
    settings.setStringForKey("key", "1.5e3xyz");
    EXPECT_EQ(store.loadData("key", 0.0, false), 1500.0);
}

TEST_F(DataManagerTest, UndecryptableValuesFailTheTypedParse) {
    // The empty text counts as a stored value, so it goes through decryption instead of giving the
    // default.
    for (const std::string text : {"garbage", "", "===="}) {
        settings.setStringForKey("key", text);
        // A failed decryption leaves an empty text, which the typed rules then read: -1 for an
        // int, true for a bool, and "" instead of the default "0" for a string.
        EXPECT_EQ(store.loadData("key", 0, true), -1) << text;
        EXPECT_TRUE(store.loadData("key", false, true)) << text;
        EXPECT_EQ(store.loadData("key", std::string("0"), true), "") << text;
    }
}

// The file's structure is intact, so only the failing decryption can tell that progress is lost.
TEST_F(DataManagerTest, AValueThatDoesNotDecryptKeepsTheFileAsideBeforeItIsWrittenOver) {
    std::vector<std::string> errors;
    engine::Log::setSink([&errors](engine::Log::Level level, const std::string&, const std::string& line) {
        if (level == engine::Log::Level::Error) {
            errors.push_back(line);
        }
    });
    store.saveData("KEY_GAME_COIN", 1234, true);
    // The file is read directly next, so the pending write has to reach it first.
    ASSERT_TRUE(settings.waitForWrites());
    std::string damaged = directory.read("settings.txt");
    // The file puts a tab between key and value, so this is the index of the first character of
    // the ciphertext.
    const size_t value = damaged.find("KEY_GAME_COIN\t") + std::string("KEY_GAME_COIN\t").size();
    // Swaps in a different base64 character whatever was there. The length and the line layout
    // stay the same, so only decryption can notice the change.
    damaged[value] = damaged[value] == 'A' ? 'B' : 'A';
    directory.write("settings.txt", damaged);

    settings.setFilePath(directory.file("settings.txt"));
    EXPECT_EQ(store.loadData("KEY_GAME_COIN", 0, true), -1);
    // The save that would overwrite the unreadable value; the copy checked below must hold the
    // file as it was before this.
    store.saveData("KEY_GAME_COIN", 248, true);
    ASSERT_TRUE(settings.waitForWrites());
    // The sink refers to the local vector, so it is taken out before the vector goes.
    engine::Log::setSink({});

    EXPECT_EQ(directory.read("settings.txt.damaged-1"), damaged);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("KEY_GAME_COIN"), std::string::npos) << errors.front();
}

// Existing saves can be read only with the key they were written with. The fixed ciphertext below
// pins this: with another default key it would no longer load as 1.
TEST_F(DataManagerTest, TheStoreKeyDefaultsToTheKeyOfExistingSaves) {
    EXPECT_EQ(DataManager::storeKey(), "Plum=rice/K4");
    EXPECT_EQ(DataEncryptor::getInstance().encrypt("1", DataManager::storeKey()),
              DataEncryptor::getInstance().encrypt("1", "Plum=rice/K4"));
    settings.setStringForKey("KEY_GAME_COIN", "NfT2hXrGEL0="); // "1" as saved by earlier builds
    EXPECT_EQ(store.loadData("KEY_GAME_COIN", 0, true), 1);
}

TEST_F(DataManagerTest, AFailedWriteIsReportedToTheNextSave) {
    settings.setFilePath(directory.file("missing/directory/settings.txt"));
    store.saveData("KEY_GAME_COIN", 10, true);
    // The first save cannot report its own failure, as the write happens afterwards. The failure
    // shows here and in the result of the next save.
    EXPECT_FALSE(settings.waitForWrites());
    EXPECT_FALSE(store.saveData("KEY_GAME_COIN", 20, true));
    EXPECT_EQ(store.loadData("KEY_GAME_COIN", 0, true), 20) << "kept in memory";
}

TEST_F(DataManagerTest, CloudSavesSendTheWholeDocument) {
    RecordingSavedGameService service;
    store.setSavedGameService(&service);
    store.setStorageMode(CLOUD);
    EXPECT_TRUE(store.saveData("KEY_GAME_COIN", 5, true));
    EXPECT_TRUE(store.saveData("KEY_NAME", "say \"hi\"", true));
    EXPECT_TRUE(store.saveData("KEY_GAME_COIN", 6, true));
    EXPECT_EQ(service.names, std::vector<std::string>(3, "TestCloud"));
    // The whole document goes out with each save, with values as plain strings even though
    // encryption was asked for. Saving a key again replaces its value in place, so 5 becomes 6 and
    // the key keeps its position.
    EXPECT_EQ(service.documents.back(), R"({"KEY_GAME_COIN":"6","KEY_NAME":"say \"hi\""})");
    EXPECT_EQ(stored("KEY_GAME_COIN"), "<absent>");
    // In cloud mode loadData does not look in the document: it gives the default 9, although 6 was
    // saved.
    EXPECT_EQ(store.loadData("KEY_GAME_COIN", 9, true), 9);
}

TEST_F(DataManagerTest, OnlyAJsonObjectReplacesTheCloudDocument) {
    RecordingSavedGameService service;
    store.setSavedGameService(&service);
    store.setStorageMode(CLOUD);
    store.onLoadGameData(R"({"A":"x"})");
    const char* rejected[] = {
        "[1,2]",
        "42",
        "\"text\"",
        "null",
        "{broken",
        "",
        "[[[[[[[[[[[[[[[[[[[[",
        R"({"K":"w","N":33333333333333333333E300})", // read as infinity, which JSON cannot write back
    };
    for (const char* text : rejected) {
        store.onLoadGameData(text);
    }
    store.saveDataCloud("K", "v");
    // Shows that each rejected text left the document alone: "A" is still there, and neither "N"
    // nor the "w" of the last text got in.
    EXPECT_EQ(service.documents.back(), R"({"A":"x","K":"v"})");

    // The reset drops the document and the service, so the service is set again. A rejected text
    // with no document before it must still leave an object that the next save can add to.
    store.reset();
    store.setSavedGameService(&service);
    store.onLoadGameData("[1,2]");
    store.saveDataCloud("K", "v");
    EXPECT_EQ(service.documents.back(), R"({"K":"v"})");
}

TEST_F(DataManagerTest, TheDatabaseModeStoresNothing) {
    store.setStorageMode(DATABASE);
    // In this mode a save reports failure and a load gives the default, with no trace in the
    // settings.
    EXPECT_FALSE(store.saveData("KEY_GAME_COIN", 5, true));
    EXPECT_EQ(store.loadData("KEY_GAME_COIN", 3, true), 3);
    store.setStorageMode(LOCAL);
    EXPECT_EQ(stored("KEY_GAME_COIN"), "<absent>");
}
