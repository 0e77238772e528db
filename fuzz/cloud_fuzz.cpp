// A cloud saved game from outside, then a cloud save: the document sent must always be a JSON object.
#include "storage/DataManager.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CheckingService : public SavedGameService {
public:
    void saveGameData(const std::string&, const std::string& data) override {
        rapidjson::Document sent;
        sent.Parse(data.c_str(), data.size());
        if (sent.HasParseError() || !sent.IsObject() || !sent.HasMember("K")) {
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CheckingService service;
    DataManager& store = DataManager::getInstance();
    store.reset();
    store.setSavedGameService(&service);
    store.onLoadGameData(std::string(reinterpret_cast<const char*>(data), size));
    store.saveDataCloud("K", "v");
    return 0;
}
