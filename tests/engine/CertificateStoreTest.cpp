/*
 * Makes a certificate authority and a TLS server with the openssl command, stores the authority in
 * a folder laid out like Android's, and checks that the bundle read from that folder decides
 * whether an HTTPS fetch succeeds. The bundle is passed to the client as text, and the reply comes
 * back through the main thread queue, which the fetching thread pumps itself. The second test
 * needs no server: it reads small hand-written files to pin down which folder and which blocks are
 * taken.
 */
#include "engine/net/CertificateStore.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/CurlHttpClient.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using engine::CertificateStore::readFolder;

// A free loopback port (bound, then let go, for the server to take).
int freePort() {
    // The zeroed address asks for port 0, which makes the kernel choose a free one; getsockname
    // then writes the choice back into the same struct. A failure at either step gives 0.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(probe);
    if (!bound) {
        return 0;
    }
    return ntohs(address.sin_port);
}

// True only when the command exits with status 0; its output is hidden to keep the test log
// readable.
bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A certificate authority of the test's own and a TLS server on loopback whose certificate it signed
// (for 127.0.0.1), answering every GET with a page.
class LoopbackTlsServer {
public:
    explicit LoopbackTlsServer(const TempDirectory& dir) : dir_(dir), port_(freePort()) {
        const std::string& d = dir.path();
        // The signing step reads this as its extension file, so the server's certificate names the
        // same address that url() uses.
        std::ofstream(d + "/san.cnf") << "subjectAltName=IP:127.0.0.1\n";
        // Three steps, each needing the files of the one before: a self-signed authority, a
        // signing request with the server's key, and the server certificate signed by the
        // authority. The chain stops at the first command that fails, and then no server is
        // started.
        ready_ = run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=KobaruTestAuthority -keyout " + d +
                     "/ca.key -out " + d + "/ca.pem") &&
                 run("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + d + "/server.key -out " + d +
                     "/server.csr") &&
                 run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
                     "/ca.key -CAcreateserial -days 2 -extfile " + d + "/san.cnf -out " + d + "/server.pem");
        if (!ready_) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const std::string accept = "127.0.0.1:" + std::to_string(port_);
            const std::string cert = d + "/server.pem";
            const std::string key = d + "/server.key";
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert", cert.c_str(),
                   "-key", key.c_str(), static_cast<char*>(nullptr));
            // Reached only when openssl could not be executed. _exit ends the child without
            // running the exit handlers or flushing the stdio buffers it copied from the test
            // process.
            _exit(127);
        }
        ready_ = pid_ > 0 && waitForPort();
    }
    ~LoopbackTlsServer() {
        // pid_ is still -1 if no child was started, and kill with -1 would signal every process
        // this user may signal. Waiting after the signal reaps the child, so no zombie is left
        // behind.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool ready() const { return ready_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string authority() const { return dir_.path() + "/ca.pem"; }

private:
    // Polls because the server needs a moment between its start and its first accept: 200 tries 20
    // ms apart, so it gives up after about 4 seconds. Each try opens a new socket, since one whose
    // connect failed can't portably be reused.
    bool waitForPort() const {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port_));
            const bool up = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(s);
            if (up) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Held by reference: the directory must outlive the server, so tests declare it first.
    const TempDirectory& dir_;
    int port_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Android's store: one file per authority named by the old subject hash, a text dump before the PEM.
void storeAuthority(const std::string& folder, const std::string& name, const std::string& pemFile) {
    std::filesystem::create_directories(folder);
    std::ifstream pem(pemFile);
    std::ofstream(folder + "/" + name) << "Certificate:\n    Data: (a text dump)\n" << pem.rdbuf();
}

// Sends one GET and blocks until it is answered or 20 seconds pass; a timeout gives a
// default-constructed response. The calling thread is registered as the main thread and runs the
// queue in the loop, because the callback that fills reply is delivered there.
engine::HttpResponse fetch(const std::string& authorities, const std::string& url) {
    engine::MainThreadQueue::getInstance().clear();
    engine::MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
    engine::CurlHttpClient::Limits limits;
    limits.certificateAuthorities = authorities;
    auto client = engine::CurlHttpClient::create(limits);
    std::optional<engine::HttpResponse> reply;
    engine::HttpRequest request;
    request.url = url;
    request.tag = "T";
    client->send(request, [&reply](const engine::HttpResponse& response) { reply = response; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reply && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadQueue::getInstance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return reply.value_or(engine::HttpResponse{});
}

TEST(CertificateStoreTest, HttpsSucceedsWithTheAuthorityInTheStoreAndFailsClearlyWithout) {
    TempDirectory dir;
    LoopbackTlsServer server(dir);
    if (!server.ready()) {
        GTEST_SKIP() << "the openssl command could not make the test's authority and server";
    }
    const std::string store = dir.file("cacerts");
    storeAuthority(store, "5ad8a5d6.0", server.authority());
    // A store with another authority only.
    ASSERT_TRUE(run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=SomeOtherAuthority -keyout " +
                    dir.file("other.key") + " -out " + dir.file("other.pem")));
    const std::string otherStore = dir.file("other");
    storeAuthority(otherStore, "0d5a1b2c.0", dir.file("other.pem"));

    const std::string bundle = readFolder(store);
    ASSERT_NE(bundle.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_EQ(bundle.find("text dump"), std::string::npos) << "only the PEM blocks";
    const engine::HttpResponse trusted = fetch(bundle, server.url());
    EXPECT_TRUE(trusted.succeeded) << trusted.error;
    EXPECT_EQ(trusted.status, 200);

    // Same server and URL as the fetch before; only the authorities differ, so the failure comes
    // from the missing one.
    const engine::HttpResponse untrusted = fetch(readFolder(otherStore), server.url());
    EXPECT_FALSE(untrusted.succeeded);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
}

TEST(CertificateStoreTest, TheFirstFolderWithCertificatesIsTakenAndNoneGivesNothing) {
    TempDirectory dir;
    const std::string empty = dir.file("empty");
    std::filesystem::create_directories(empty);
    // The folder exists and has a file, but no certificate block, so it must be passed over just
    // like the missing one.
    std::ofstream(dir.file("empty/README")) << "no certificate here\n";
    const std::string store = dir.file("store");
    std::filesystem::create_directories(store);
    std::ofstream(store + "/a.0") << "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"
                                  << "-----BEGIN CERTIFICATE-----\nBBBB\n-----END CERTIFICATE-----\n";
    // Has a BEGIN line but no END line, so none of it may reach the bundle, while both complete
    // blocks of a.0 do.
    std::ofstream(store + "/b.0") << "-----BEGIN CERTIFICATE-----\nCCCC\n";
    EXPECT_EQ(engine::CertificateStore::readFirst({dir.file("missing"), empty, store}),
              "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"
              "-----BEGIN CERTIFICATE-----\nBBBB\n-----END CERTIFICATE-----\n")
        << "a block cut short is left out";
    EXPECT_EQ(engine::CertificateStore::readFirst({dir.file("missing"), empty}), "");
}

} // namespace
