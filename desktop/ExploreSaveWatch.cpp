/*
 * Decrypts the coin count, the highest score and the bought flags out of the settings file and
 * compares them with the values of the last check that passed. check() calls read(), which fetches
 * each value through storedText(); only a reading that breaks no rule becomes the new last_, so a
 * failed check keeps the old baseline. state() and restore() turn that baseline into one word and
 * back, so the comparison can go on in a new process. ownedKeys() fixes the order of the flags for
 * all of them.
 */
#include "desktop/ExploreSaveWatch.h"

#include "model/GameConstant.h"
#include "storage/DataEncryptor.h"
#include "storage/DataManager.h"

#include "engine/core/FileLayer.h"
#include "engine/core/SettingsFormat.h"

#include <cstdio>

namespace {

// A key's position here is its flag's position in Progress::owned and in the word state() writes.
// Reordering or inserting groups gives words already logged another meaning.
std::vector<std::string> ownedKeys() {
    std::vector<std::string> keys;
    const auto add = [&keys](const char* prefix, int count) {
        for (int i = 0; i < count; ++i) {
            keys.push_back(prefix + std::to_string(i));
        }
    };
    add("KEY_GAME_HAS_BOUGHT_PIECE_", GameConstant::PIECE_DATA_COUNT);
    add("KEY_GAME_HAS_BOUGHT_TOPPING_", GameConstant::TOPPING_COUNT);
    add("KEY_GAME_BOUGHT_BOX_", GameConstant::LUNCH_BOX_COUNT);
    add("KEY_GAME_BOUGHT_MAT_", GameConstant::LUNCH_MAT_COUNT);
    return keys;
}

// The decrypted value of an encrypted key, or empty when the key is absent.
bool storedText(const engine::SettingsFormat::Entries& entries, const std::string& key, std::string& text,
                std::string& failure) {
    const auto found = entries.find(key);
    if (found == entries.end()) {
        text.clear();
        return true;
    }
    DataEncryptor& cipher = DataEncryptor::getInstance();
    text = cipher.decrypt(found->second, DataManager::storeKey());
    // An empty result counts as a failure only when the stored text also differs from a fresh
    // encryption, which needs the cipher to give equal output for equal text and key.
    if (text.empty() && found->second != cipher.encrypt("", DataManager::storeKey())) {
        failure = "the save's " + key + " does not decrypt";
        return false;
    }
    return true;
}

} // namespace

std::optional<ExploreSaveWatch::Progress> ExploreSaveWatch::read(std::string& failure) const {
    std::string contents;
    const engine::FileLayer::ReadResult result = engine::FileLayer::system().read(path_, contents);
    if (result == engine::FileLayer::ReadResult::Missing) {
        // One false per key, so check() can index both vectors alike; a file that vanishes after
        // something was owned is then reported as a loss.
        return Progress{0, 0, std::vector<bool>(ownedKeys().size(), false)};
    }
    if (result != engine::FileLayer::ReadResult::Ok) {
        failure = "the save " + path_ + " cannot be read";
        return std::nullopt;
    }
    const engine::SettingsFormat::Parsed parsed = engine::SettingsFormat::parse(contents);
    if (!parsed.intact) {
        failure = "the save " + path_ + " does not parse";
        return std::nullopt;
    }
    Progress progress;
    std::string text;
    if (!storedText(parsed.entries, "KEY_GAME_COIN", text, failure)) {
        return std::nullopt;
    }
    progress.points = text.empty() ? 0 : DataManager::parseInt(text);
    if (!storedText(parsed.entries, "KEY_GAME_HIGHEST_SCORE", text, failure)) {
        return std::nullopt;
    }
    progress.best = text.empty() ? 0 : DataManager::parseInt(text);
    for (const std::string& key : ownedKeys()) {
        if (!storedText(parsed.entries, key, text, failure)) {
            return std::nullopt;
        }
        progress.owned.push_back(!text.empty() && DataManager::parseBool(text));
    }
    return progress;
}

bool ExploreSaveWatch::check(std::string& failure) {
    const std::optional<Progress> now = read(failure);
    if (!now) {
        return false;
    }
    // The first check, or the first after restore("-"), has no baseline and accepts any save that
    // can be read.
    if (last_) {
        bool bought = false;
        const std::vector<std::string> keys = ownedKeys();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (last_->owned[i] && !now->owned[i]) {
                failure = keys[i] + " was owned and is lost";
                return false;
            }
            bought = bought || (!last_->owned[i] && now->owned[i]);
        }
        if (now->best < last_->best) {
            failure =
                "the best score went down from " + std::to_string(last_->best) + " to " + std::to_string(now->best);
            return false;
        }
        // The size of the drop is not compared with a price: 500 to 300 passes as soon as one flag
        // turned true since the last check.
        if (now->points < last_->points && !bought) {
            failure = "the points went down from " + std::to_string(last_->points) + " to " +
                      std::to_string(now->points) + " with nothing bought";
            return false;
        }
    }
    last_ = now;
    return true;
}

std::string ExploreSaveWatch::state() const {
    if (!last_) {
        return "-";
    }
    std::string owned;
    for (const bool item : last_->owned) {
        owned += item ? '1' : '0';
    }
    return std::to_string(last_->points) + "," + std::to_string(last_->best) + "," + owned;
}

bool ExploreSaveWatch::restore(const std::string& state) {
    if (state == "-") {
        last_.reset();
        return true;
    }
    Progress progress;
    char owned[256] = {};
    // The width 255 leaves room for the terminating zero. The length must match the key count
    // because check() indexes last_->owned by key; on a mismatch last_ stays as it was.
    if (std::sscanf(state.c_str(), "%d,%d,%255s", &progress.points, &progress.best, owned) != 3 ||
        std::string(owned).size() != ownedKeys().size()) {
        return false;
    }
    for (const char* c = owned; *c != '\0'; ++c) {
        progress.owned.push_back(*c == '1');
    }
    last_ = progress;
    return true;
}
