#include "desktop/MissingFilesNotice.h"

std::string missingFilesNotice(const std::vector<std::string>& files, size_t maxLength) {
    if (files.empty()) {
        return {};
    }
    std::string line = std::to_string(files.size()) + (files.size() == 1 ? " file missing:" : " files missing:");
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string more = " +" + std::to_string(files.size() - i) + " more";
        const bool last = i + 1 == files.size();
        const std::string name = " " + files[i] + (last ? "" : ",");
        // Room for this name and, unless it is the last, for saying how many follow.
        if (line.size() + name.size() + (last ? 0 : more.size()) > maxLength) {
            return line + more;
        }
        line += name;
    }
    return line;
}
