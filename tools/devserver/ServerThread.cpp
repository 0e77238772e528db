#include "ServerThread.h"

#include <httplib.h>

#include <chrono>

namespace {

constexpr auto kPoll = std::chrono::milliseconds(1);

} // namespace

ServerThread::~ServerThread() {
    stop();
}

bool ServerThread::start() {
    if (thread_.joinable()) {
        return !finished_;
    }
    finished_ = false;
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        finished_ = true;
    });
    while (!server_.is_running() && !finished_) {
        std::this_thread::sleep_for(kPoll);
    }
    return !finished_;
}

void ServerThread::stop() {
    if (!thread_.joinable()) {
        return;
    }
    // Each call ends a loop that already runs; one that is about to begin is caught by the next.
    while (!finished_) {
        server_.stop();
        std::this_thread::sleep_for(kPoll);
    }
    thread_.join();
}

void ServerThread::wait() const {
    while (thread_.joinable() && !finished_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
