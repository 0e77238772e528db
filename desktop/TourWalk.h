#pragma once

#include <string>
#include <vector>

namespace engine {
class DesktopHost;
class Node;
class Renderer;
} // namespace engine

// One language's walk through the screens: a PNG per screen in the tour's folder ("title-en.png").
// The first failure ends it: every later step does nothing. Frames between shots are not drawn, so a
// whole game plays in moments; a shot draws its frame.
class TourWalk {
public:
    TourWalk(engine::DesktopHost& host, std::string directory, std::string language);
    ~TourWalk();
    TourWalk(const TourWalk&) = delete;
    TourWalk& operator=(const TourWalk&) = delete;

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::vector<std::string>& shots() const { return shots_; }
    const std::string& language() const { return language_; }

    // Only the first failure is kept.
    void fail(const std::string& why);

    // Null (and the walk failed) when the screen's node is not there.
    template <typename T> T* need(T* node, const char* what) {
        if (node == nullptr) {
            fail(std::string("could not reach ") + what);
        }
        return node;
    }

    void shoot(const std::string& screen);

    // need, then shoot; the node, or null when the walk has failed.
    template <typename T> T* reach(T* node, const char* what, const std::string& screen) {
        need(node, what);
        shoot(screen);
        return failed() ? nullptr : node;
    }

    // A tap on the node's centre; false (and the walk failed) when it is not shown.
    bool tap(const engine::Node* node, const char* what);

private:
    engine::DesktopHost& host_;
    engine::Renderer* renderer_;
    std::string directory_;
    std::string language_;
    std::string failure_;
    std::vector<std::string> shots_;
};
