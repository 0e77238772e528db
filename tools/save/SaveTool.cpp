/*
 * Inspects and edits a settings file from the command line. runSaveTool() picks a command by name
 * and argument count, and the command's return value is the exit status; results go to `out`,
 * complaints to `err`. The reading commands parse the file through readSettings() and look keys up
 * in the SaveKeys table to learn the type and whether the value is encrypted. `set` writes through
 * the UserDefault and DataManager singletons, but first checks the key, the flag and the state of
 * the file, so a refusal at that stage leaves the file alone.
 */
#include "SaveTool.h"

#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"
#include "engine/core/UserDefault.h"
#include "engine/core/Utf8.h"
#include "model/SaveKeys.h"
#include "storage/DataEncryptor.h"
#include "storage/DataManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage = "usage: kobaru-save new FILE\n"
                               "       kobaru-save dump FILE\n"
                               "       kobaru-save get FILE KEY\n"
                               "       kobaru-save set FILE KEY VALUE [--plain]\n"
                               "       kobaru-save encrypt TEXT\n"
                               "       kobaru-save decrypt TEXT\n";

// The parameter is unsigned because a negative char would widen to a long run of f digits. Byte 7
// gives \x07.
std::string escaped(unsigned char byte) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", byte);
    return escape;
}

// Control characters and bytes that are not printable ASCII-or-UTF-8 become escapes, one line per value.
std::string printable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Doubled to keep escapes unambiguous: a stored backslash followed by n prints as \\n, a
        // real newline as \n.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte >= 0x80) {
            // A length of 0 means no sequence was recognised here, and only this one byte is
            // escaped. The loop adds the last step itself: a 3-byte sequence at 4 moves i to 6,
            // then ++i makes it 7.
            if (const size_t length = engine::Utf8::sequenceLength(text, i)) {
                out.append(text, i, length);
                i += length - 1;
            } else {
                out += escaped(byte);
            }
        } else if (byte < 0x20 || byte == 0x7f) {
            out += escaped(byte);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> decryptStored(const std::string& stored) {
    DataEncryptor& cipher = DataEncryptor::getInstance();
    const std::string plain = cipher.decrypt(stored, DataManager::storeKey());
    // An empty result may be a failure or a truly empty value. Encrypting the empty text again
    // tells them apart, which relies on the cipher giving the same output for the same input each
    // time.
    if (plain.empty() && stored != cipher.encrypt("", DataManager::storeKey())) {
        return std::nullopt;
    }
    return plain;
}

// Reads the file without touching it. A damaged file is reported and what it still holds is used.
std::optional<engine::SettingsFormat::Parsed> readSettings(const std::string& path, std::ostream& err) {
    std::string contents;
    const auto result = engine::FileLayer::system().read(path, contents);
    if (result != engine::FileLayer::ReadResult::Ok) {
        err << "kobaru-save: " << path << ": " << engine::FileLayer::describe(result) << '\n';
        return std::nullopt;
    }
    engine::SettingsFormat::Parsed parsed = engine::SettingsFormat::parse(contents);
    // Damage is only a warning here, so that dump and get can go on; a caller that writes has to
    // check `intact` itself.
    if (!parsed.intact) {
        err << "kobaru-save: warning: " << path << " is damaged; showing the " << parsed.entries.size()
            << " entries that could be read\n";
    }
    return parsed;
}

struct Described {
    std::string type;
    std::string value;
    // When false, `value` holds a message instead of the decrypted value.
    bool readable = true;
};

Described describe(const std::string& key, const std::string& stored) {
    const SaveKeys::Entry* entry = SaveKeys::find(key);
    if (!entry) {
        // Without a table entry nothing tells whether the value is encrypted, so it is shown as
        // stored and still counts as readable.
        return {"unknown", stored};
    }
    const std::string type = SaveKeys::typeName(entry->type);
    if (entry->access == SaveKeys::Access::Plain) {
        return {type + " plain", stored};
    }
    if (const auto plain = decryptStored(stored)) {
        return {type, *plain};
    }
    return {type, "<does not decrypt: " + stored + ">", false};
}

int dump(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto parsed = readSettings(path, err);
    if (!parsed) {
        return kBadInput;
    }
    for (const auto& [key, stored] : parsed->entries) {
        const Described described = describe(key, stored);
        out << printable(key) << '\t' << described.type << '\t' << printable(described.value) << '\n';
    }
    // A damaged file gives status 1 even though its entries were printed; get can still succeed on
    // one if it finds the key.
    return parsed->intact ? kDone : kBadInput;
}

int get(const std::string& path, const std::string& key, std::ostream& out, std::ostream& err) {
    const auto parsed = readSettings(path, err);
    if (!parsed) {
        return kBadInput;
    }
    const auto found = parsed->entries.find(key);
    if (found == parsed->entries.end()) {
        err << "kobaru-save: " << path << " has no key " << printable(key) << '\n';
        return kBadInput;
    }
    const Described described = describe(key, found->second);
    if (!described.readable) {
        err << "kobaru-save: the value of " << key << " does not decrypt\n";
        return kBadInput;
    }
    // Written without escapes, unlike dump, so the exact bytes come out, followed by one newline.
    out << described.value << '\n';
    return kDone;
}

template <typename Number> std::optional<Number> parseWhole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12x" stops at the x and is refused, as are " 5" and "+5". A
    // number out of range sets `error`, so 2147483648 is refused for a 32-bit int.
    if (error != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> parseBool(const std::string& text) {
    if (text == "1" || text == "true") {
        return true;
    }
    if (text == "0" || text == "false") {
        return false;
    }
    return std::nullopt;
}

// Puts the value into the settings file the way the game would; false when it does not fit the type.
bool setTyped(const SaveKeys::Entry& entry, const std::string& key, const std::string& value, bool& flushed) {
    // Works on the UserDefault singleton, so the caller must have set its file path first. The
    // return value says only whether the text fits the type; whether the write succeeded is in
    // `flushed`, which stays untouched on false.
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    DataManager& store = DataManager::getInstance();
    const bool plain = entry.access == SaveKeys::Access::Plain;
    switch (entry.type) {
    case SaveKeys::Type::Int: {
        const auto number = parseWhole<int>(value);
        if (!number) {
            return false;
        }
        // Plain keys go straight to the settings and are flushed here; the others are turned into
        // text and handed to the store, whose result serves as `flushed`.
        if (plain) {
            settings.setIntegerForKey(key, *number);
            flushed = settings.flush();
        } else {
            flushed = store.saveDataLocal(key, DataManager::toText(*number), true);
        }
        return true;
    }
    case SaveKeys::Type::Bool: {
        const auto flag = parseBool(value);
        if (!flag) {
            return false;
        }
        if (plain) {
            settings.setBoolForKey(key, *flag);
            flushed = settings.flush();
        } else {
            flushed = store.saveDataLocal(key, DataManager::toText(*flag), true);
        }
        return true;
    }
    case SaveKeys::Type::Float: {
        const auto number = parseWhole<float>(value);
        // from_chars accepts "inf" and "nan", so finiteness needs a test of its own.
        if (!number || !std::isfinite(*number)) {
            return false;
        }
        if (plain) {
            settings.setFloatForKey(key, *number);
            flushed = settings.flush();
        } else {
            flushed = store.saveDataLocal(key, DataManager::toText(*number), true);
        }
        return true;
    }
    case SaveKeys::Type::String:
        flushed = store.saveDataLocal(key, value, true);
        return true;
    }
    return false;
}

int set(const std::string& path, const std::string& key, const std::string& value, bool plain, std::ostream& err) {
    const SaveKeys::Entry* entry = SaveKeys::find(key);
    if (!entry) {
        err << "kobaru-save: " << printable(key) << " is not a key the game stores\n";
        return kBadInput;
    }
    const bool keyIsPlain = entry->access == SaveKeys::Access::Plain;
    // The flag must agree with the table in both directions. It does not change how a key is
    // stored; it makes the caller confirm it.
    if (plain != keyIsPlain) {
        err << "kobaru-save: " << key
            << (keyIsPlain ? " is stored unencrypted; add --plain\n" : " is stored encrypted; drop --plain\n");
        return kBadInput;
    }
    // Parsed only to decide whether writing may go ahead: the entries are not used, and a file
    // that cannot be read ends the command here.
    const auto parsed = readSettings(path, err);
    if (!parsed) {
        return kBadInput;
    }
    if (!parsed->intact) {
        err << "kobaru-save: refusing to write a damaged file; the game keeps it aside and recovers it itself\n";
        return kBadInput;
    }
    // Has to precede setTyped(), which writes to whatever file the singleton points at.
    engine::UserDefault::getInstance().setFilePath(path);
    bool flushed = false;
    const bool accepted = setTyped(*entry, key, value, flushed);
    // Runs before either failure is reported, so the singleton is reset on each way out once its
    // path has been set.
    engine::UserDefault::getInstance().reset();
    if (!accepted) {
        err << "kobaru-save: " << printable(value) << " is not a valid " << SaveKeys::typeName(entry->type) << " for "
            << key << '\n';
        return kBadInput;
    }
    if (!flushed) {
        err << "kobaru-save: " << path << ": the new value could not be written\n";
        return kBadInput;
    }
    return kDone;
}

// "a/b/save" gives "a/b", "save" gives "." and "/save" gives "/", where cutting at the slash would
// leave an empty name.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Created only as a new file, so an existing save (or anything else at the path) is never touched.
int create(const std::string& path, std::ostream& err) {
    engine::FileLayer& files = engine::FileLayer::system();
    switch (files.createSynced(path, engine::SettingsFormat::serialize({}))) {
    case engine::FileLayer::CreateResult::Exists:
        err << "kobaru-save: " << path << " already exists; refusing to overwrite it\n";
        return kBadInput;
    case engine::FileLayer::CreateResult::Failed:
        err << "kobaru-save: " << path << ": cannot create the file\n";
        return kBadInput;
    case engine::FileLayer::CreateResult::Created:
        break;
    }
    // Syncing a file does not by itself make its new directory entry durable, so the directory is
    // synced too. On failure the file is left in place.
    if (!files.syncDirectory(directoryOf(path))) {
        err << "kobaru-save: " << path << ": written, but its directory could not be synced\n";
        return kBadInput;
    }
    return kDone;
}

} // namespace

int runSaveTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // The program name is not part of `arguments`: the first element is the command.
    const size_t count = arguments.size();
    const std::string command = count > 0 ? arguments[0] : "";
    if (command == "new" && count == 2) {
        return create(arguments[1], err);
    }
    if (command == "dump" && count == 2) {
        return dump(arguments[1], out, err);
    }
    if (command == "get" && count == 3) {
        return get(arguments[1], arguments[2], out, err);
    }
    // The flag counts only as the fifth and last argument; any other word there falls through to
    // the usage text.
    if (command == "set" && (count == 4 || (count == 5 && arguments[4] == "--plain"))) {
        return set(arguments[1], arguments[2], arguments[3], count == 5, err);
    }
    if (command == "encrypt" && count == 2) {
        out << DataEncryptor::getInstance().encrypt(arguments[1], DataManager::storeKey()) << '\n';
        return kDone;
    }
    if (command == "decrypt" && count == 2) {
        // Going through decryptStored() lets an encrypted empty text print as an empty line
        // instead of an error.
        const auto plain = decryptStored(arguments[1]);
        if (!plain) {
            err << "kobaru-save: the text does not decrypt\n";
            return kBadInput;
        }
        out << *plain << '\n';
        return kDone;
    }
    // Also reached by a known command with the wrong number of arguments, before any file has been
    // opened.
    err << kUsage;
    return kBadUsage;
}
