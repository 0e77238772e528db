#pragma once

#include "engine/core/UserDefault.h"
#include "storage/SavedGameService.h"

#include <rapidjson/document.h>

#include <string>

enum StorageMode : int {
    LOCAL = 0,    // the settings file
    CLOUD = 1,    // the cloud saved game; loads return the default
    DATABASE = 2, // nothing is saved; loads return the default
};

// The game's typed front end to the settings file. Every value is stored as text (ints in decimal,
// bools as 1 or 0, floats with 7 and doubles with 16 significant digits), optionally encrypted, and
// handed at once to the settings file's writer thread (durable once UserDefault::waitForWrites returns). An absent key
// loads as the default. A stored text that does not read as an int loads as -1, as a bool as true, as a float or double
// as the default.
//
// Main thread only.
class DataManager {
public:
    static DataManager& getInstance();

    // The saves made while a Batch is alive reach the disk in one write, so that the parts of one
    // purchase, reward or game end are stored together or not at all.
    class Batch {
    public:
        Batch() = default;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        engine::UserDefault::Batch settings_;
    };

    // The cipher key of every encrypted value; a build setting.
    static std::string storeKey();

    void setStorageMode(StorageMode mode);
    StorageMode getStorageMode() const { return storageMode_; }

    // Each save returns true when the value is stored and its write is on its way (LOCAL) or handed to
    // the saved-game service (CLOUD); false in LOCAL when the last write failed (the value is kept and
    // the write retried).
    bool saveData(const std::string& key, int value, bool encrypt);
    bool saveData(const std::string& key, float value, bool encrypt);
    bool saveData(const std::string& key, double value, bool encrypt);
    bool saveData(const std::string& key, bool value, bool encrypt);
    bool saveData(const std::string& key, const std::string& value, bool encrypt);
    // Keeps a string literal from turning into the bool overload.
    bool saveData(const std::string& key, const char* value, bool encrypt);

    int loadData(const std::string& key, int defaultValue, bool encrypt);
    float loadData(const std::string& key, float defaultValue, bool encrypt);
    double loadData(const std::string& key, double defaultValue, bool encrypt);
    bool loadData(const std::string& key, bool defaultValue, bool encrypt);
    std::string loadData(const std::string& key, const std::string& defaultValue, bool encrypt);
    std::string loadData(const std::string& key, const char* defaultValue, bool encrypt);

    bool saveDataSwitch(const std::string& key, const std::string& text, bool encrypt);
    std::string loadDataSwitch(const std::string& key, const std::string& defaultText, bool encrypt);

    bool saveDataLocal(const std::string& key, const std::string& text, bool encrypt);
    std::string loadDataLocal(const std::string& key, const std::string& defaultText, bool encrypt);
    // Sets the member in the cloud document and sends the whole document as "TestCloud".
    bool saveDataCloud(const std::string& key, const std::string& text);
    std::string loadDataCloud();
    bool saveDataDatabase();
    std::string loadDataDatabase();

    // Answers of the game-services plug-in, passed on by the hub.
    void onSaveGameData(bool success);
    // Replaces the cloud document when the text is a JSON object; anything else leaves it as it was.
    void onLoadGameData(const std::string& data);

    // Not owned; null sends cloud saves nowhere.
    void setSavedGameService(SavedGameService* service) { savedGameService_ = service; }
    // Back to LOCAL, an empty cloud document and no saved-game service.
    void reset();

    // Text forms shared by saving and loading defaults.
    static std::string toText(int value);
    static std::string toText(float value);
    static std::string toText(double value);
    static std::string toText(bool value);
    // Typed reading of a loaded text.
    static int parseInt(const std::string& text);
    static bool parseBool(const std::string& text);
    static float parseFloat(const std::string& text, float fallback);
    static double parseDouble(const std::string& text, double fallback);

private:
    DataManager();

    engine::UserDefault& settings_;
    StorageMode storageMode_ = LOCAL;
    rapidjson::Document cloudDocument_;
    SavedGameService* savedGameService_ = nullptr;
};
