#pragma once

#include "devserver/DevServer.h"

#include <memory>
#include <string>
#include <vector>

// An HTTP server for one test on 127.0.0.1, at a port the system picks, answering on threads of its own.
// It records every request and serves:
//
//   /echo           200 "echo", header X-Echo-Method with the method
//   /status/500     500 "server error"
//   /slow?ms=N      200 "slow" after N milliseconds
//   /hang           no answer until release() or the server goes
//   /truncated      announces 1000 bytes, sends 100, closes the connection
//   /huge?bytes=N   200 with N bytes of 'x'
//
// and, for a hostile server, whatever a test has put at a path with serve().
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::vector<std::pair<std::string, std::string>> headers;
    };

    // As the development server records it: header names as sent, the first of repeated names.
    using Received = DevServer::Received;

    // Returns once the server accepts connections.
    LoopbackServer();
    // Releases held requests, stops and joins.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const;
    int port() const;
    // "http://127.0.0.1:PORT" followed by pathAndQuery.
    std::string url(const std::string& pathAndQuery) const;

    std::vector<Received> received() const;
    size_t requestCount() const;
    // Lets every held /hang request answer.
    void release();
    // GET and POST requests to `path` get this reply from now on; unknown paths get 404.
    void serve(const std::string& path, Reply reply);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A loopback port that refuses connections: bound, never listening, held until the object goes.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& pathAndQuery) const;

private:
    int socket_ = -1;
    int port_ = 0;
};
