/*
 * Collects folders and named members, then writes them into one zip through libzip. Nothing is
 * read from disk until write runs, so folders must still exist then.
 */
#include "support/ApkBuilder.h"

#include <zip.h>

#include <filesystem>
#include <iostream>

ApkBuilder& ApkBuilder::addFolder(const std::string& folder, const std::string& prefix) {
    folders_.emplace_back(folder, prefix);
    return *this;
}

ApkBuilder& ApkBuilder::addMember(const std::string& name, const std::string& contents) {
    members_.emplace_back(name, contents);
    return *this;
}

bool ApkBuilder::write(const std::string& path) const {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        std::cerr << "cannot create " << path << " (libzip error " << code << ")\n";
        return false;
    }
    bool ok = true;
    for (const auto& [folder, prefix] : folders_) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            // The prefix is joined as it stands, so it needs its own slash: "assets/" and
            // "a/b.txt" give "assets/a/b.txt".
            const std::string name = prefix + std::filesystem::relative(entry.path(), folder).generic_string();
            zip_source_t* source = zip_source_file(archive, entry.path().c_str(), 0, -1);
            ok = ok && source != nullptr && zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) >= 0;
        }
    }
    for (const auto& [name, contents] : members_) {
        // libzip neither copies nor frees this buffer; members_ must stay unchanged until
        // zip_close has read it.
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        ok = ok && source != nullptr && zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) >= 0;
    }
    if (!ok || zip_close(archive) != 0) {
        std::cerr << "cannot write " << path << ": " << zip_strerror(archive) << "\n";
        // A failed zip_close leaves the archive open, so it is still freed here.
        zip_discard(archive);
        return false;
    }
    return true;
}
