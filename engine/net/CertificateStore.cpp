/*
 * Gathers the PEM certificates found in a folder's files into one string. Files are picked by type
 * and size, sorted by path, and scanned for marked blocks; text around the blocks is dropped. An
 * empty result means that no complete block was found, and the search through several folders
 * relies on that to move on.
 */
#include "engine/net/CertificateStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr const char* kTag = "certificates";
constexpr const char* kBegin = "-----BEGIN CERTIFICATE-----";
constexpr const char* kEnd = "-----END CERTIFICATE-----";
// A store's files are a few kilobytes; anything far larger is no certificate.
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

// The PEM blocks of one file (Android's files put a text dump before the block).
size_t appendCertificates(const std::string& text, std::string& bundle) {
    size_t found = 0;
    for (size_t begin = text.find(kBegin); begin != std::string::npos; begin = text.find(kBegin, begin)) {
        // A block without its end marker stops the scan, and the blocks before it stay in the
        // bundle.
        const size_t end = text.find(kEnd, begin);
        if (end == std::string::npos) {
            break;
        }
        const size_t stop = end + std::char_traits<char>::length(kEnd);
        bundle.append(text, begin, stop - begin).append("\n");
        // The next search starts behind this block: with begin at 100 and the 25-character end
        // marker at 1000, 925 characters are copied and the search goes on from 1025.
        begin = stop;
        ++found;
    }
    return found;
}

} // namespace

std::string CertificateStore::readFolder(const std::string& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // When the size cannot be read, file_size returns the largest possible value, so the file
        // is left out.
        if (entry.is_regular_file(error) && entry.file_size(error) <= kMaxFileBytes) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the same bundle for the same files.
    std::sort(files.begin(), files.end());
    std::string bundle;
    size_t certificates = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        certificates += appendCertificates(text.str(), bundle);
    }
    if (certificates == 0) {
        Log::warn(kTag, "no certificates in %s", folder.c_str());
    } else {
        Log::info(kTag, "%zu certificates from %s", certificates, folder.c_str());
    }
    return bundle;
}

// Folders are alternatives in order of preference: the first one with a certificate wins and the
// rest are not read.
std::string CertificateStore::readFirst(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string bundle = readFolder(folder);
        if (!bundle.empty()) {
            return bundle;
        }
    }
    Log::error(kTag, "no trusted certificates on this device: every HTTPS request will fail");
    return {};
}

} // namespace engine
