#pragma once

#include <string>
#include <vector>

namespace engine {

// The device's trusted certificate authorities as one PEM bundle for the network client. Android
// keeps them one file each, named by OpenSSL's old subject hash, which OpenSSL 3's folder look-up no
// longer uses: so every file's certificates are read into memory instead of pointing libcurl at the
// folder.
namespace CertificateStore {

// Where Android keeps them: the updatable store first (Android 14 on), then the system's.
inline const std::vector<std::string>& androidFolders() {
    static const std::vector<std::string> folders = {"/apex/com.android.conscrypt/cacerts",
                                                     "/system/etc/security/cacerts"};
    return folders;
}

// Every PEM certificate of the folder's files, in file-name order; empty (logged) when there is none.
std::string readFolder(const std::string& folder);
// The bundle of the first folder that holds any.
std::string readFirst(const std::vector<std::string>& folders);

} // namespace CertificateStore
} // namespace engine
