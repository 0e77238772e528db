#include "engine/desktop/NetworkModule.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "network";
constexpr const char* kFileName = "kobaru-network.so";
constexpr const char* kEntry = "kobaruNetworkClient";

std::vector<std::string> candidatePaths() {
    std::vector<std::string> paths;
    if (char* base = SDL_GetBasePath()) {
        paths.push_back(std::string(base) + kFileName);
        SDL_free(base);
    }
    paths.emplace_back(KOBARU_NETWORK_MODULE);
    return paths;
}

} // namespace

std::unique_ptr<HttpClient> loadNetworkClient(const CurlHttpClient::Limits& limits) {
    using Entry = HttpClient* (*)(const CurlHttpClient::Limits*);
    static Entry entry = nullptr;
    if (entry == nullptr) {
        for (const std::string& path : candidatePaths()) {
            if (void* module = SDL_LoadObject(path.c_str())) {
                entry = reinterpret_cast<Entry>(SDL_LoadFunction(module, kEntry));
                break;
            }
            Log::info(kTag, "no network module at %s: %s", path.c_str(), SDL_GetError());
        }
    }
    if (entry == nullptr) {
        Log::error(kTag, "the network module cannot be loaded; every request fails");
        return nullptr;
    }
    return std::unique_ptr<HttpClient>(entry(&limits));
}

} // namespace engine
