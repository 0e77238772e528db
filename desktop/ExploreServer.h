#pragma once

#include <memory>
#include <string>
#include <vector>

class LocalDevServer;
class ExploreNetwork;

namespace engine {
class HttpClient;
}

// The explorer's own development server on loopback (--server local), with a clock that stands
// still, so that a replay gets the same answers, and the faults the explorer switches by turns
// ("server MODE" in the step log):
//   none       answers as it should
//   status     every route answers 500
//   truncated  half the announced body, then the connection drops
//   garbage    a body no reader accepts
//   huge       5 MB of filler, beyond the client's limit
//   silent     no answer: the client's time-out (on a phone after 30 s of game time)
//   slow       right answers, 8 s of game time late
class ExploreServer {
public:
    // Null, with the reason, when no server can listen.
    static std::unique_ptr<ExploreServer> start(std::string& error);
    ~ExploreServer();
    ExploreServer(const ExploreServer&) = delete;
    ExploreServer& operator=(const ExploreServer&) = delete;

    std::string address() const;

    static const std::vector<std::string>& modes();
    // False for a mode not in modes().
    bool setMode(const std::string& mode);

    // The game's network client for this server; it times the replies by frames (ExploreNetwork).
    std::unique_ptr<engine::HttpClient> makeNetwork();
    // At the start of each frame (see ExploreNetwork::beforeFrame).
    void beforeFrame(bool gameRuns);

private:
    explicit ExploreServer(std::unique_ptr<LocalDevServer> server);
    ExploreNetwork* network() const;

    std::unique_ptr<LocalDevServer> server_;
    // Owned by the process's client slot.
    ExploreNetwork* network_ = nullptr;
    int replyFrames_;
};
