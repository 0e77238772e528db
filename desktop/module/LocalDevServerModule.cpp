// kobaru-explore-server.so: the development server behind the player's LocalDevServer.
#include "desktop/LocalDevServer.h"

namespace {

// Forwards the player's calls to a server held by value, so the server lives exactly as long as
// this object.
class ServerInModule : public LocalDevServer {
public:
    explicit ServerInModule(const DevServer::Options& options) : server_(options) {}

    bool running() const override { return server_.running(); }
    std::string address() const override { return server_.address(); }
    void setFault(DevServer::Fault fault) override { server_.setFault(fault); }
    void stop() override { server_.stop(); }

private:
    DevServer server_;
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name. The options must
// not be null, and the caller takes over the returned object.
extern "C" __attribute__((visibility("default"))) LocalDevServer*
kobaruLocalDevServer(const DevServer::Options* options) {
    return new ServerInModule(*options);
}
