#pragma once

#include <string>
#include <vector>

namespace engine {

// The names the settings file keeps beside itself: the temporary file of a flush
// ("<file>.tmp-<random>") and the copies of a file the game could not use ("<file>.damaged-<n>", n
// counting up from 1, so a newer copy never takes an older one's name).
class SettingsSiblings {
public:
    // A fresh random name; the caller still creates it exclusively, as it may exist by chance or by intent.
    static std::string temporaryName(const std::string& path);
    // Temporaries an interrupted flush left behind.
    static std::vector<std::string> temporaries(const std::string& path);

    // Every copy now beside the file, oldest first.
    static std::vector<std::string> damagedCopies(const std::string& path);
    // The name after the newest copy.
    static std::string nextDamagedCopyName(const std::string& path);
};

} // namespace engine
