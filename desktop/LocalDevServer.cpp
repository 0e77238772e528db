/*
 * Starts the server through a factory function looked up by name in a separately loaded module.
 */
#include "desktop/LocalDevServer.h"

#include "engine/desktop/LoadableModule.h"

std::unique_ptr<LocalDevServer> LocalDevServer::start(const DevServer::Options& options) {
    using Entry = LocalDevServer* (*)(const DevServer::Options*);
    // Looked up once per process, so a failed load stays null for later calls too.
    static const auto entry = reinterpret_cast<Entry>(
        engine::loadModuleEntry("kobaru-explore-server.so", KOBARU_EXPLORE_SERVER_MODULE, "kobaruLocalDevServer"));
    return entry != nullptr ? std::unique_ptr<LocalDevServer>(entry(&options)) : nullptr;
}
