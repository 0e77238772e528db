/*
 * Keeps the state of one walk: the first failure, the shots taken and the renderer, which is taken
 * from the director for the walk's lifetime and lent back for one frame per shot. tap and shoot
 * both test for a failure first, so callers can chain steps without checking each. A shot passes
 * only when no picture is missing, its file exists and no text overflows.
 */
#include "desktop/TourWalk.h"

#include "desktop/TourInput.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextOverflow.h"
#include "engine/core/TextureCache.h"
#include "engine/desktop/DesktopHost.h"

#include <filesystem>
#include <utility>

namespace {

// The renderer draws the frames stepped while this lives.
class DrawnFrames {
public:
    explicit DrawnFrames(engine::Renderer* renderer) { TourInput::director().setRenderer(renderer); }
    // Sets null and not an earlier renderer, as the walk runs without one between shots.
    ~DrawnFrames() { TourInput::director().setRenderer(nullptr); }
    DrawnFrames(const DrawnFrames&) = delete;
    DrawnFrames& operator=(const DrawnFrames&) = delete;
};

} // namespace

using TourInput::director;

// The renderer is read before the body clears it. Walks must not overlap: a second one made
// meanwhile would save null and put that back at its end.
TourWalk::TourWalk(engine::DesktopHost& host, std::string directory, std::string language)
    : host_(host), renderer_(director().getRenderer()), directory_(std::move(directory)),
      language_(std::move(language)) {
    director().setRenderer(nullptr);
}

TourWalk::~TourWalk() {
    director().setRenderer(renderer_);
}

void TourWalk::fail(const std::string& why) {
    if (failure_.empty()) {
        failure_ = why;
    }
}

bool TourWalk::tap(const engine::Node* node, const char* what) {
    if (failed()) {
        return false;
    }
    if (!TourInput::isShown(node)) {
        fail(std::string("could not tap ") + what);
        return false;
    }
    TourInput::tapNode(node);
    return true;
}

void TourWalk::shoot(const std::string& screen) {
    if (failed()) {
        return;
    }
    const DrawnFrames drawn(renderer_);
    const std::string path = directory_ + "/" + screen + "-" + language_ + ".png";
    // The picture is asked for before the step that draws its frame, and its file is looked for
    // only afterwards.
    host_.screenshot(path);
    director().step();
    std::vector<std::string> missing;
    for (const std::string& frame : engine::SpriteFrameCache::getInstance().getMissingFrames()) {
        missing.push_back(frame);
    }
    for (const std::string& file : engine::TextureCache::getInstance().getMissingFiles()) {
        missing.push_back(file);
    }
    if (!missing.empty()) {
        // Nothing is overwritten here, because a walk that had failed returned at the top.
        failure_ = screen + " asks for pictures that are not there:";
        for (const std::string& name : missing) {
            failure_ += " " + name;
        }
        return;
    }
    if (!std::filesystem::exists(path)) {
        failure_ = "no picture was written for " + screen;
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    engine::Scene* scene = director.getRunningScene();
    for (const engine::TextOverflow& overflow :
         scene != nullptr ? engine::findTextOverflows(*scene, visible) : std::vector<engine::TextOverflow>()) {
        // The first overflow writes the heading and later ones are joined to it, as in "title
        // draws text outside its area: A; B".
        failure_ += (failure_.empty() ? screen + " draws text outside its area: " : "; ") + describe(overflow);
    }
    if (failed()) {
        return;
    }
    shots_.push_back(screen);
}
