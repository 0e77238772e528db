#pragma once

#include "devserver/DevServer.h"

#include <memory>
#include <string>

// The explorer's development server, made in a module of its own (kobaru-explore-server.so): the
// server's HTTP library brings TLS and compression libraries that the player needs only for
// --explore --server local, so only that mode loads them.
class LocalDevServer {
public:
    virtual ~LocalDevServer() = default;

    virtual bool running() const = 0;
    virtual std::string address() const = 0;
    virtual void setFault(DevServer::Fault fault) = 0;
    virtual void stop() = 0;

    // Null (logged) when the module cannot be loaded.
    static std::unique_ptr<LocalDevServer> start(const DevServer::Options& options);
};
