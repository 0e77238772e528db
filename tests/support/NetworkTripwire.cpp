// Linked into every test program that can reach the network: libcurl sends each request for an
// address that is not loopback through a proxy on a port of this process, which refuses it, and the
// run fails naming the address a test tried to reach. Loopback addresses go direct.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class NetworkTripwire : public ::testing::Environment {
public:
    NetworkTripwire() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::fprintf(stderr, "network tripwire: no loopback port, requests are not watched\n");
            return;
        }
        const std::string proxy = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        // Without a proxy variable of its own a test's libcurl takes these.
        setenv("ALL_PROXY", proxy.c_str(), 0);
        setenv("NO_PROXY", "127.0.0.1,localhost,::1", 0);
        watcher_ = std::thread([this] { watch(); });
    }

    ~NetworkTripwire() override {
        if (listener_ >= 0) {
            shutdown(listener_, SHUT_RDWR);
            close(listener_);
        }
        if (watcher_.joinable()) {
            watcher_.join();
        }
    }

    void TearDown() override {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& target : targets_) {
            ADD_FAILURE() << "a test sent a request past loopback, to " << target;
        }
    }

private:
    void watch() {
        while (true) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            // "CONNECT host:443 HTTP/1.1" or "GET http://host/path HTTP/1.1": the second word.
            char buffer[1024] = {};
            const ssize_t got = recv(connection, buffer, sizeof buffer - 1, 0);
            const std::string line(buffer, got > 0 ? static_cast<size_t>(got) : 0);
            const size_t start = line.find(' ');
            const size_t end = line.find(' ', start + 1);
            const std::string target = start == std::string::npos
                                           ? line
                                           : line.substr(start + 1, end == std::string::npos ? end : end - start - 1);
            std::fprintf(stderr, "network tripwire: a request for %s was refused\n", target.c_str());
            const char refusal[] = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            send(connection, refusal, sizeof refusal - 1, MSG_NOSIGNAL);
            close(connection);
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(target);
        }
    }

    int listener_ = -1;
    std::thread watcher_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
};

[[maybe_unused]] ::testing::Environment* const kTripwire = ::testing::AddGlobalTestEnvironment(new NetworkTripwire);

} // namespace
