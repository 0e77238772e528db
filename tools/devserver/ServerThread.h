#pragma once

#include <atomic>
#include <thread>

namespace httplib {
class Server;
}

// A bound cpp-httplib server accepting on a thread of its own. start() returns only once the accept
// loop runs, and stop() is safe at any moment: cpp-httplib's own stop() does nothing until the loop
// has begun, so a server stopped just after its start would otherwise listen for ever.
class ServerThread {
public:
    explicit ServerThread(httplib::Server& server) : server_(server) {}
    // Stops and joins.
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    // False when the loop ended before it ran (a socket that was not bound).
    bool start();
    // Ends the loop and joins; again or without a start, nothing.
    void stop();
    // Until the loop has ended, by stop() from elsewhere.
    void wait() const;

private:
    httplib::Server& server_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
};
