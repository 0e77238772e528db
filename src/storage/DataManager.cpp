/*
 * Stores typed values by turning each into text and sending it to the backend chosen by the
 * storage mode. Local saves go to the settings file, optionally encrypted; cloud saves update one
 * JSON document that is sent whole each time. Loads run the other way, from stored text through a
 * tolerant number parser. Only the local mode reads stored values back; in the other modes a load
 * yields the default. The singleton is never rebuilt: a reset puts its mode, cloud document and
 * service back to their starting state.
 */
#include "storage/DataManager.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/UserDefault.h"
#include "storage/DataEncryptor.h"
#include "storage/StoreKey.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace {

constexpr const char* kTag = "DataManager";
constexpr const char* kCloudSaveName = "TestCloud";

// Where a stream would start reading a number: after leading white space and an optional '+'.
const char* numberStart(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    // from_chars accepts no leading '+', so it is skipped here. The check on the next character
    // keeps "+-5" unreadable instead of letting it pass as -5.
    if (*p == '+' && p[1] != '-') {
        ++p;
    }
    return p;
}

// Reads as far as the number goes and ignores what follows, so "12abc" gives 12 as an integer. An
// integer too large for the type counts as unreadable.
template <typename Number> bool readLeadingNumber(const std::string& text, Number& out) {
    const char* start = numberStart(text);
    const char* end = text.c_str() + text.size();
    if constexpr (std::is_floating_point_v<Number>) {
        return engine::FloatChars::read(start, end, out).ec == std::errc();
    } else {
        return std::from_chars(start, end, out).ec == std::errc();
    }
}

// False when the value holds something JSON cannot carry (rapidjson 1.1 reads some huge numbers as
// infinity), in which case the text would be cut off.
bool writeCompactJson(const rapidjson::Value& value, std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer refuses infinity and NaN, and Accept passes that refusal on.
    if (!value.Accept(writer)) {
        return false;
    }
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

std::string formatSignificant(double value, int digits) {
    char buffer[48];
    // The precision counts significant digits, not decimals: with 7 digits 1234567.8 becomes
    // "1234568", and 16777216 becomes "1.677722e+07". The buffer has room for 16 digits with sign,
    // point and exponent.
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

} // namespace

DataManager& DataManager::getInstance() {
    static DataManager instance;
    // Registered once, on the first call. The lambda needs no capture because the instance is
    // static.
    static const engine::ProcessState::Registration registration(
        "DataManager", engine::ResetRegistry::Level::Application, [] { instance.reset(); });
    return instance;
}

DataManager::DataManager() : settings_(engine::UserDefault::getInstance()) {
    // A new document is null, and member look-ups and additions require an object.
    cloudDocument_.SetObject();
}

std::string DataManager::storeKey() {
    // The length is passed explicitly so that a zero byte would not cut the key short; the
    // subtraction leaves out the literal's terminating null.
    return std::string(KOBARU_STORE_KEY_BYTES, sizeof KOBARU_STORE_KEY_BYTES - 1);
}

void DataManager::setStorageMode(StorageMode mode) {
    storageMode_ = mode;
}

// The settings are left alone, so values already saved locally survive a reset.
void DataManager::reset() {
    storageMode_ = LOCAL;
    cloudDocument_.SetObject();
    savedGameService_ = nullptr;
}

std::string DataManager::toText(int value) {
    return std::to_string(value);
}
std::string DataManager::toText(float value) {
    return formatSignificant(value, 7);
}
std::string DataManager::toText(double value) {
    return formatSignificant(value, 16);
}
std::string DataManager::toText(bool value) {
    return value ? "1" : "0";
}

int DataManager::parseInt(const std::string& text) {
    int value = 0;
    // Unreadable text gives -1, not the caller's default. A stored value that fails to decrypt
    // arrives here as empty text and so loads as -1.
    return readLeadingNumber(text, value) ? value : -1;
}

bool DataManager::parseBool(const std::string& text) {
    int value = 0;
    // Only text that reads as the number zero is false. Unreadable text, including empty text,
    // counts as true.
    return !readLeadingNumber(text, value) || value != 0;
}

float DataManager::parseFloat(const std::string& text, float fallback) {
    float value = 0;
    return readLeadingNumber(text, value) ? value : fallback;
}

double DataManager::parseDouble(const std::string& text, double fallback) {
    double value = 0;
    return readLeadingNumber(text, value) ? value : fallback;
}

bool DataManager::saveData(const std::string& key, int value, bool encrypt) {
    return saveDataSwitch(key, toText(value), encrypt);
}
bool DataManager::saveData(const std::string& key, float value, bool encrypt) {
    return saveDataSwitch(key, toText(value), encrypt);
}
bool DataManager::saveData(const std::string& key, double value, bool encrypt) {
    return saveDataSwitch(key, toText(value), encrypt);
}
bool DataManager::saveData(const std::string& key, bool value, bool encrypt) {
    return saveDataSwitch(key, toText(value), encrypt);
}
bool DataManager::saveData(const std::string& key, const std::string& value, bool encrypt) {
    return saveDataSwitch(key, value, encrypt);
}
// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and beats the one to std::string.
bool DataManager::saveData(const std::string& key, const char* value, bool encrypt) {
    return saveDataSwitch(key, value ? value : "", encrypt);
}

int DataManager::loadData(const std::string& key, int defaultValue, bool encrypt) {
    // The default travels as text and is parsed back, so an absent key and a stored one take the
    // same path.
    return parseInt(loadDataSwitch(key, toText(defaultValue), encrypt));
}
float DataManager::loadData(const std::string& key, float defaultValue, bool encrypt) {
    // The default serves twice: as text for an absent key, rounded to 7 significant digits on the
    // way, and unrounded when the stored text does not read.
    return parseFloat(loadDataSwitch(key, toText(defaultValue), encrypt), defaultValue);
}
double DataManager::loadData(const std::string& key, double defaultValue, bool encrypt) {
    return parseDouble(loadDataSwitch(key, toText(defaultValue), encrypt), defaultValue);
}
bool DataManager::loadData(const std::string& key, bool defaultValue, bool encrypt) {
    return parseBool(loadDataSwitch(key, toText(defaultValue), encrypt));
}
std::string DataManager::loadData(const std::string& key, const std::string& defaultValue, bool encrypt) {
    return loadDataSwitch(key, defaultValue, encrypt);
}
std::string DataManager::loadData(const std::string& key, const char* defaultValue, bool encrypt) {
    return loadDataSwitch(key, defaultValue ? defaultValue : "", encrypt);
}

bool DataManager::saveDataSwitch(const std::string& key, const std::string& text, bool encrypt) {
    switch (storageMode_) {
    case LOCAL:
        return saveDataLocal(key, text, encrypt);
    case CLOUD:
        // The encrypt flag has no effect in this mode; the text enters the cloud document as it
        // is.
        return saveDataCloud(key, text);
    case DATABASE:
        return saveDataDatabase();
    }
    return false;
}

std::string DataManager::loadDataSwitch(const std::string& key, const std::string& defaultText, bool encrypt) {
    return storageMode_ == LOCAL ? loadDataLocal(key, defaultText, encrypt) : defaultText;
}

bool DataManager::saveDataLocal(const std::string& key, const std::string& text, bool encrypt) {
    settings_.setStringForKey(key, encrypt ? DataEncryptor::getInstance().encrypt(text, storeKey()) : text);
    // The value is already set in the settings at this point, so a false result concerns the write
    // to disk.
    if (!settings_.requestFlush()) {
        engine::Log::error(kTag, "saving %s: the settings file cannot be written now; kept and tried again later",
                           key.c_str());
        return false;
    }
    return true;
}

std::string DataManager::loadDataLocal(const std::string& key, const std::string& defaultText, bool encrypt) {
    // An absent key is never decrypted.
    const std::string stored = settings_.getStringForKey(key, defaultText);
    // getStringForKey hands back the default for an absent key, and that plain text must not go
    // through the cipher. Equality with the default is how absence is recognised.
    if (!encrypt || stored == defaultText) {
        return stored;
    }
    const DataEncryptor& cipher = DataEncryptor::getInstance();
    std::string plain = cipher.decrypt(stored, storeKey());
    // An empty result is ambiguous, because a saved empty text also decrypts to "". Comparing with
    // the ciphertext of the empty text tells that valid case from a failed decryption.
    if (plain.empty() && stored != cipher.encrypt("", storeKey())) {
        // The value is lost to the game, but the file may still be mended by hand: keep it as it is
        // before a save writes over the value.
        engine::Log::error(kTag, "the stored value of %s does not decrypt", key.c_str());
        settings_.keepCopyOfFile("the value of " + key + " does not decrypt");
    }
    // After a failed decryption this is empty text, not the default, and each typed load then
    // applies its own rule for unreadable text.
    return plain;
}

bool DataManager::saveDataCloud(const std::string& key, const std::string& text) {
    auto& allocator = cloudDocument_.GetAllocator();
    // Passing the allocator copies the characters into the document, which outlives the caller's
    // string.
    rapidjson::Value value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
    // AddMember does not look for an existing name, so an existing member is overwritten here to
    // keep each key single.
    if (const auto member = cloudDocument_.FindMember(key.c_str()); member != cloudDocument_.MemberEnd()) {
        member->value = std::move(value);
    } else {
        rapidjson::Value name(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), allocator);
        cloudDocument_.AddMember(std::move(name), std::move(value), allocator);
    }
    std::string serialised;
    if (!writeCompactJson(cloudDocument_, serialised)) {
        engine::Log::error(kTag, "the cloud document cannot be written as JSON; %s not sent", key.c_str());
        return false;
    }
    // The document has already been changed, so a value saved without a service stays in memory
    // and goes out with the next save that finds one.
    if (!savedGameService_) {
        engine::Log::warn(kTag, "no saved-game service; the cloud save of %s goes nowhere", key.c_str());
        return false;
    }
    savedGameService_->saveGameData(kCloudSaveName, serialised);
    // True means that the data was handed to the service, not that the service stored it.
    return true;
}

std::string DataManager::loadDataCloud() {
    return {};
}

bool DataManager::saveDataDatabase() {
    return false;
}

std::string DataManager::loadDataDatabase() {
    return {};
}

void DataManager::onSaveGameData(bool) {}

void DataManager::onLoadGameData(const std::string& data) {
    // Parsed into a separate document, so that a refused text leaves the current one untouched.
    rapidjson::Document parsed;
    // Iterative parsing: a deeply nested text from outside must not exhaust the stack.
    parsed.Parse<rapidjson::kParseIterativeFlag>(data.c_str(), data.size());
    if (parsed.HasParseError()) {
        engine::Log::warn(kTag, "cloud saved game is not valid JSON (%s); kept the current one",
                          rapidjson::GetParseError_En(parsed.GetParseError()));
        return;
    }
    if (!parsed.IsObject()) {
        engine::Log::warn(kTag, "cloud saved game is not a JSON object; kept the current one");
        return;
    }
    // A trial write whose text is thrown away. Taking in a number that cannot be written would
    // make later cloud saves fail for as long as it stayed in the document.
    if (std::string unused; !writeCompactJson(parsed, unused)) {
        engine::Log::warn(kTag, "cloud saved game holds a number JSON cannot carry; kept the current one");
        return;
    }
    // Replaces the whole document without merging: keys missing from the loaded game are gone. The
    // swap exchanges the allocators too, so each set of values stays with the memory pool that
    // owns it.
    cloudDocument_.Swap(parsed);
}
