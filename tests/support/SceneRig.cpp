/*
 * Sets up the engine's singletons for one test, then drives them with frames, time and made-up
 * input. The constructor points file lookup at a temporary directory, hands the director a view
 * and fixes the random seed. A test then runs a scene, because searches without a root start from
 * the running one. Input goes straight to the event dispatcher, and the tap and drag helpers run a
 * frame after each event. Checks read the live node tree, the last draw list and the caches'
 * records of what was not found.
 */
#include "support/SceneRig.h"

#include "app/Game.h"
#include "app/ScreenMetrics.h"
#include "engine/core/DrawList.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "model/GameRandom.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Writes the parent before its children, two spaces per level, so a grandchild of the start node
// is indented by four.
void dump(const engine::Node& node, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.describe() << "\n";
    for (const engine::Node* child : node.getChildren()) {
        dump(*child, depth + 1, out);
    }
}

// Tests a node before its children, so the start node itself can be the match, and the first match
// in child order wins over later ones.
engine::Node* depthFirst(engine::Node* node, const std::function<bool(const engine::Node&)>& match) {
    if (node == nullptr) {
        return nullptr;
    }
    if (match(*node)) {
        return node;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = depthFirst(child, match)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

SceneRig::SceneRig() : SceneRig(Options{}) {}

// tempDir_ can read directory_ here because the header declares directory_ first. Members go in
// reverse order, so freshState_ is destroyed while the directory still exists.
SceneRig::SceneRig(const Options& options) : tempDir_(directory_.path() + "/") {
    auto& files = engine::FileUtils::getInstance();
    // The temporary root is listed ahead of the assets, so a file written by a test can stand in
    // for a repository asset at the same path.
    files.setResourceRoots({tempDir_, options.assetRoot});
    files.addSearchPath("artworks");
    files.setWritablePath(tempDir_ + "writable");

    auto view = std::make_unique<engine::GLView>("Kobaru", options.frameSize);
    // Must come before the move below, which leaves this pointer null.
    Game::setScreenMetrics(ScreenMetrics::applyTo(*view));
    director().setOpenGLView(std::move(view));
    director().setAnimationInterval(1.0 / 60);
    // Seeded here, the hub's seeding from the time of day does nothing: every run deals the same boards.
    GameRandom::seed(SEED);
}

// The path must not start with '/', since joining an absolute path would discard tempDir_. An
// existing file is replaced, and binary mode keeps the bytes as given.
void SceneRig::writeFile(const std::string& relative, const std::string& contents) const {
    const fs::path path = fs::path(tempDir_) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void SceneRig::writePng(const std::string& relative, int width, int height) const {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is passed because the literal starts with a null byte, which would otherwise end
    // the string at once.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (const int value : {width, height}) {
        // Most significant byte first, as PNG requires: a width of 640 is 0x280 and becomes 00 00
        // 02 80.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    writeFile(relative, bytes);
}

engine::Scene* SceneRig::runScene(engine::Scene* scene) {
    if (scene == nullptr) {
        scene = engine::Scene::create();
    }
    director().runWithScene(scene);
    return scene;
}

void SceneRig::step(int frames) const {
    for (int i = 0; i < frames; ++i) {
        director().step();
    }
}

void SceneRig::advance(double seconds) const {
    director().advance(seconds);
}

void SceneRig::touchDown(engine::Vec2 point, int id) const {
    director().getEventDispatcher().touchDown(id, point);
}

void SceneRig::touchMove(engine::Vec2 point, int id) const {
    director().getEventDispatcher().touchMove(id, point);
}

void SceneRig::touchUp(engine::Vec2 point, int id) const {
    director().getEventDispatcher().touchUp(id, point);
}

void SceneRig::tap(engine::Vec2 point) const {
    touchDown(point);
    step();
    touchUp(point);
    step();
}

// Runs moves + 2 frames: one after the press, one per move and one after the release, so 12 by
// default.
void SceneRig::drag(engine::Vec2 from, engine::Vec2 to, int moves) const {
    touchDown(from);
    step();
    for (int i = 1; i <= moves; ++i) {
        // Counting from 1 makes the last move land on the end point: 10 moves from x 0 to 100 give
        // 10, 20, up to 100.
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        step();
    }
    touchUp(to);
    step();
}

// Unlike tap, this runs no frame, so a test calls step itself when the reaction needs one.
void SceneRig::pressKey(engine::KeyCode code) const {
    director().getEventDispatcher().keyDown(code);
    director().getEventDispatcher().keyUp(code);
}

engine::Node* SceneRig::findIf(const std::function<bool(const engine::Node&)>& match, engine::Node* root) const {
    return depthFirst(root != nullptr ? root : scene(), match);
}

engine::Node* SceneRig::findByTag(int tag, engine::Node* root) const {
    return findIf([tag](const engine::Node& node) { return node.getTag() == tag; }, root);
}

engine::Node* SceneRig::findByName(const std::string& name, engine::Node* root) const {
    return findIf([&name](const engine::Node& node) { return node.getName() == name; }, root);
}

engine::Node* SceneRig::findByPath(const std::string& path, engine::Node* root) const {
    engine::Node* node = root != nullptr ? root : scene();
    std::istringstream steps(path);
    std::string step;
    while (node != nullptr && std::getline(steps, step, '/')) {
        if (step.empty()) {
            // Leading, doubled and trailing slashes are ignored, and an empty path gives the start
            // node.
            continue;
        }
        // "#12" looks up tag 12, so a child whose name starts with '#' cannot be reached by name.
        // A step that finds nothing ends the loop with null.
        node = step[0] == '#' ? node->getChildByTag(std::atoi(step.c_str() + 1)) : node->getChildByName(step);
    }
    return node;
}

std::string SceneRig::dumpTree(const engine::Node* root) const {
    std::ostringstream out;
    if (const engine::Node* start = root != nullptr ? root : scene()) {
        dump(*start, 0, out);
    }
    return out.str();
}

bool SceneRig::isDrawn(const engine::Node* node) const {
    // The list belongs to the last frame, so step after changing a node before asking.
    for (const engine::DrawCommand& command : director().getDrawList().commands()) {
        if (command.node == node) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> SceneRig::drawnFrameNames() const {
    std::vector<std::string> names;
    for (const engine::DrawCommand& command : director().getDrawList().commands()) {
        // Commands without a sprite frame are skipped, while a frame drawn twice is listed twice.
        if (command.frame != nullptr) {
            names.push_back(command.frame->getName());
        }
    }
    return names;
}

std::vector<std::string> SceneRig::missingAssets() const {
    std::vector<std::string> missing;
    for (const std::string& name : engine::SpriteFrameCache::getInstance().getMissingFrames()) {
        missing.push_back("frame " + name);
    }
    for (const std::string& file : engine::TextureCache::getInstance().getMissingFiles()) {
        missing.push_back("file " + file);
    }
    return missing;
}
