#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes a zip as an APK holds its shipped files: every file under each source folder, named
// prefix + its path inside the folder, and extra members given by name and contents.
class ApkBuilder {
public:
    ApkBuilder& addFolder(const std::string& folder, const std::string& prefix = "assets/");
    ApkBuilder& addMember(const std::string& name, const std::string& contents);
    // False (with the reason on stderr) when the zip cannot be written.
    bool write(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> folders_;
    std::vector<std::pair<std::string, std::string>> members_;
};
