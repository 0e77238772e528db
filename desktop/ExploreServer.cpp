/*
 * Starts a development server with a fixed clock and couples each of its faults with a reply delay
 * counted in frames. setMode() looks the pair up in modeTable(), gives the fault to the server and
 * the delay to the ExploreNetwork. makeNetwork() wraps the real client in that ExploreNetwork and
 * hands over ownership, keeping a plain pointer, so later calls go through network(), which first
 * checks that the pointer still matches the process's client.
 */
#include "desktop/ExploreServer.h"

#include "desktop/ExploreNetwork.h"
#include "desktop/LocalDevServer.h"

#include "engine/core/HttpClient.h"
#include "engine/desktop/NetworkModule.h"

#include <chrono>
#include <map>

namespace {

constexpr int kFramesPerSecond = 60;
// A reply on a good line.
constexpr int kReplyFrames = 6;
// 8 * 60 = 480 frames; the silent mode's 30 seconds come to 1800. Counting frames ties the delay
// to game time, however fast the frames are run.
constexpr int kSlowReplyFrames = 8 * kFramesPerSecond;
// What the game waits for a silent server on a phone: the client's total time-out.
constexpr int kSilentReplyFrames = 30 * kFramesPerSecond;
// The wall time the explorer waits for its silent server; the game sees kSilentReplyFrames.
constexpr auto kWireTimeout = std::chrono::milliseconds(1500);
// 2026-01-01 00:00 UTC: the clocks' answer in every run.
constexpr int64_t kServerTime = 1767225600;

struct Mode {
    DevServer::Fault fault;
    int replyFrames;
};

// "slow" injects no fault and differs from "none" in its delay alone. The map sorts by name, so
// modes() starts with "garbage", not with the first row here.
const std::map<std::string, Mode>& modeTable() {
    static const std::map<std::string, Mode> table{
        {"none", {DevServer::Fault::None, kReplyFrames}},
        {"status", {DevServer::Fault::Status, kReplyFrames}},
        {"truncated", {DevServer::Fault::Truncated, kReplyFrames}},
        {"garbage", {DevServer::Fault::Garbage, kReplyFrames}},
        {"huge", {DevServer::Fault::Huge, kReplyFrames}},
        {"silent", {DevServer::Fault::Silent, kSilentReplyFrames}},
        {"slow", {DevServer::Fault::None, kSlowReplyFrames}},
    };
    return table;
}

} // namespace

std::unique_ptr<ExploreServer> ExploreServer::start(std::string& error) {
    DevServer::Options options;
    options.fixtures = KOBARU_ASSETS_ROOT "/dev-server";
    options.fixedTime = kServerTime;
    std::unique_ptr<LocalDevServer> server = LocalDevServer::start(options);
    if (server == nullptr || !server->running()) {
        error = "no development server can listen on 127.0.0.1";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<ExploreServer>(new ExploreServer(std::move(server)));
}

ExploreServer::ExploreServer(std::unique_ptr<LocalDevServer> server)
    : server_(std::move(server)), replyFrames_(kReplyFrames) {}

ExploreServer::~ExploreServer() {
    // The client first: a connection it keeps open would hold the server's stop.
    if (network() != nullptr) {
        engine::HttpClient::reset();
    }
    server_->stop();
}

std::string ExploreServer::address() const {
    return server_->address();
}

const std::vector<std::string>& ExploreServer::modes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, mode] : modeTable()) {
            all.push_back(name);
        }
        return all;
    }();
    return names;
}

bool ExploreServer::setMode(const std::string& name) {
    const auto found = modeTable().find(name);
    if (found == modeTable().end()) {
        return false;
    }
    server_->setFault(found->second.fault);
    // Kept even when no network exists yet, so that makeNetwork() starts with the current mode's
    // delay.
    replyFrames_ = found->second.replyFrames;
    if (ExploreNetwork* network = this->network()) {
        network->setReplyFrames(replyFrames_);
    }
    return true;
}

std::unique_ptr<engine::HttpClient> ExploreServer::makeNetwork() {
    engine::CurlHttpClient::Limits limits;
    // Both limits are wall time, so a silent server holds a request for about 1.5 s.
    limits.connectTimeout = kWireTimeout;
    limits.totalTimeout = kWireTimeout;
    std::unique_ptr<engine::HttpClient> wire = engine::loadNetworkClient(limits);
    if (!wire) {
        return nullptr;
    }
    auto network = std::make_unique<ExploreNetwork>(std::move(wire));
    network->setReplyFrames(replyFrames_);
    network_ = network.get();
    return network;
}

void ExploreServer::beforeFrame(bool gameRuns) {
    if (ExploreNetwork* network = this->network()) {
        network->beforeFrame(gameRuns);
    }
}

// Null once the slot holds another client.
ExploreNetwork* ExploreServer::network() const {
    // Compares addresses before anything is called on network_, as the object may be gone once the
    // slot was given another client.
    return network_ != nullptr && &engine::HttpClient::getInstance() == network_ ? network_ : nullptr;
}
