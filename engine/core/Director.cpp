/*
 * Runs the frame loop and carries the game from scene to scene. mainLoop() measures the time,
 * step() filters it and tick() does one frame: updates, queued work, scene change, then drawing.
 * replaceScene() stores its scene in pending_, and applyPendingScene() makes the change within a
 * tick, at once or through a Fade that keeps both scenes alive with the dispatcher off. running_
 * and pending_ are raw pointers whose references are counted by hand, so a change to either needs
 * its matching retain and release.
 */
#include "engine/core/Director.h"

#include "engine/core/DrawContext.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/core/TimeTolerance.h"
#include "engine/core/UserDefault.h"

#include <cmath>
#include <limits>
#include <thread>
#include <unordered_set>

namespace engine {
namespace {

// The pictures a draw list shows.
std::unordered_set<const Texture2D*> texturesIn(const DrawList& list) {
    std::unordered_set<const Texture2D*> textures;
    for (const DrawCommand& command : list.commands()) {
        if (command.texture != nullptr) {
            textures.insert(command.texture);
        }
    }
    return textures;
}

// The pictures a scene would show, drawn into a scratch list as a frame draws it.
std::unordered_set<const Texture2D*> texturesDrawnBy(Scene& scene) {
    DrawList list;
    DrawContext context(list);
    scene.visit(context, AffineTransform(), false, Inherited{});
    return texturesIn(list);
}

} // namespace

// These references keep the outgoing scene alive after setRunning() has given up its own, until
// finishFade() is done with it.
struct Director::Fade {
    RefPtr<Scene> from;
    RefPtr<Scene> to;
    double duration = 0;
    double elapsed = 0;
};

Director& Director::getInstance() {
    // Never destroyed: nodes released by static destructors still unregister here.
    static Director* director = new Director();
    static const ProcessState::Registration registration("Director", ResetRegistry::Level::Engine,
                                                         [] { director->reset(); });
    return *director;
}

Director::Director() {
    MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
}

void Director::reset() {
    // Comes first so that the scenes get their exit calls before the actions, the scheduler and
    // the dispatcher are emptied. A pending scene was not entered through here yet, so a release
    // is enough for it.
    end();
    if (pending_ != nullptr) {
        pending_->release();
        pending_ = nullptr;
    }
    AutoreleasePool::getInstance().drain();
    actions_.clear();
    scheduler_.clear();
    dispatcher_.removeAllListeners();
    dispatcher_.setEnabled(true);
    drawnByOldScene_.clear();
    MainThreadQueue::getInstance().clear();
    MainThreadQueue::getInstance().setMainThread(std::this_thread::get_id());
    drawList_.clear();
    view_.reset();
    renderer_ = nullptr;
    interval_ = 1.0 / 60.0;
    animating_ = true;
    displayStats_ = false;
    restartClock_ = true;
    ticks_ = 0;
    totalTime_ = 0.0;
}

void Director::setOpenGLView(std::unique_ptr<GLView> view) {
    view_ = std::move(view);
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size{};
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2{};
}

void Director::setAnimationInterval(double seconds) {
    // The negated test also refuses NaN. advance() divides by interval_, so it has to stay above
    // zero.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::warn("engine", "ignoring a frame interval of %f s", seconds);
        return;
    }
    interval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    // The time spent stopped is not a frame.
    restartClock_ = true;
}

void Director::setDisplayStats(bool show) {
    displayStats_ = show;
    if (renderer_ != nullptr) {
        renderer_->setShowStats(show);
    }
}

void Director::mainLoop() {
    const auto now = std::chrono::steady_clock::now();
    // After a start or restart there is no usable last tick, so the frame counts as one nominal
    // interval.
    double dt = interval_;
    if (!restartClock_) {
        dt = std::chrono::duration<double>(now - lastTick_).count();
    }
    restartClock_ = false;
    lastTick_ = now;
    step(dt);
}

void Director::step(double dt) {
    if (!animating_) {
        return;
    }
    // A bad time step becomes zero rather than skipping the frame, so queued work and drawing
    // still go on.
    if (!(dt >= 0) || !std::isfinite(dt)) {
        dt = 0;
    }
    tick(dt);
}

void Director::advance(double seconds) {
    // Also keeps the cast below defined: NaN and spans past the range of long step nothing.
    if (!(seconds > 0) || seconds / interval_ >= static_cast<double>(std::numeric_limits<long>::max())) {
        return;
    }
    // Rounds up to whole frames: at 1/60 s, 0.04 s is 2.4 intervals and runs 3. The tolerance
    // keeps a quotient a hair above a whole number from costing an extra frame.
    const auto frames = static_cast<long>(std::ceil(seconds / interval_ - kTimeTolerance));
    for (long i = 0; i < frames; ++i) {
        step(interval_);
    }
}

void Director::tick(double dt) {
    ++ticks_;
    totalTime_ += dt;
    // The order matters. A scene asked for by an action, a scheduled call or queued work is
    // applied in this same tick, and a fade that has run out ends before a new change begins. The
    // pool is drained before drawing.
    scheduler_.beginTick();
    actions_.update(dt);
    scheduler_.update(static_cast<float>(dt));
    MainThreadQueue::getInstance().runPending();
    if (fade_ != nullptr) {
        stepFade(dt);
    }
    applyPendingScene();
    AutoreleasePool::getInstance().drain();
    visitScene();
    if (renderer_ != nullptr && view_ != nullptr) {
        renderer_->render(drawList_, *view_);
    }
}

void Director::visitScene() {
    drawList_.clear();
    DrawContext context(drawList_);
    const AffineTransform identity;
    if (fade_ == nullptr) {
        if (running_ != nullptr) {
            show(*running_);
            running_->visit(context, identity, false, Inherited{});
        }
        return;
    }
    // First half: the old scene darkens; second half: the new one brightens.
    const double progress = fade_->duration > 0 ? std::min(1.0, fade_->elapsed / fade_->duration) : 1.0;
    Scene* shown = progress < 0.5 ? fade_->from.get() : fade_->to.get();
    const double darkness = progress < 0.5 ? progress * 2 : (1 - progress) * 2;
    show(*shown);
    shown->visit(context, identity, false, Inherited{});
    DrawCommand& overlay = context.add(DrawKind::Quad, nullptr);
    overlay.quad = {getVisibleOrigin(), shown->getLayoutSize()};
    overlay.color = {Color3B::BLACK, static_cast<uint8_t>(std::lround(255 * darkness))};
}

// Drawn and touched as it was laid out, even when the frame changed since.
void Director::show(const Scene& scene) {
    if (view_ != nullptr) {
        view_->showArea(scene.getLayoutSize());
    }
}

void Director::runWithScene(Scene* scene) {
    // The first scene is entered at once; with one running or waiting, the change is left to the
    // next tick.
    if (running_ != nullptr || pending_ != nullptr) {
        replaceScene(scene);
        return;
    }
    if (scene == nullptr) {
        return;
    }
    setRunning(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    replaceScene(scene, 0.0f);
}

void Director::replaceScene(Scene* scene, float fadeDuration) {
    if (scene == nullptr) {
        Log::error("engine", "replaceScene without a scene");
        return;
    }
    // Retained before the earlier request is released, because both may be the same scene. The
    // latest request wins.
    scene->retain();
    if (pending_ != nullptr) {
        pending_->release();
    }
    pending_ = scene;
    // NaN, infinite and negative durations become 0, which means a change without a fade.
    pendingFade_ = std::isfinite(fadeDuration) && fadeDuration > 0 ? fadeDuration : 0.0f;
}

void Director::setRunning(Scene* scene) {
    if (scene != nullptr) {
        scene->retain();
        // During a fade visitScene() picks the area, since the old scene is still the one shown in
        // the first half.
        if (fade_ == nullptr) {
            show(*scene);
        }
    }
    if (running_ != nullptr) {
        running_->release();
    }
    running_ = scene;
}

void Director::endScene(Scene* scene) {
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::applyPendingScene() {
    if (pending_ == nullptr) {
        return;
    }
    if (fade_ != nullptr) {
        // A new change during a fade: end the fade now, then change again.
        finishFade();
    }
    RefPtr<Scene> next(pending_);
    pending_->release();
    // Cleared before the scene hooks run, so a replaceScene() made inside one is kept for a later
    // tick.
    pending_ = nullptr;
    RefPtr<Scene> old(running_);
    // The list still holds the last frame drawn, as visitScene() clears it later in the tick.
    drawnByOldScene_ = texturesIn(drawList_);
    if (old == nullptr) {
        setRunning(next.get());
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    if (pendingFade_ <= 0) {
        endScene(old.get());
        setRunning(next.get());
        // Drops this reference to the old scene before the new one enters, so that both need not
        // be held in memory together.
        old = RefPtr<Scene>();
        next->onEnter();
        next->onEnterTransitionDidFinish();
        releasePixelsOfScenesGone();
        return;
    }
    // Must exist before setRunning(), which would otherwise switch to the new scene's area at
    // once.
    fade_ = std::make_unique<Fade>();
    fade_->from = old;
    fade_->to = next;
    fade_->duration = pendingFade_;
    dispatcher_.setEnabled(false);
    setRunning(next.get());
    old->onExitTransitionDidStart();
    next->onEnter();
    decodeAheadFor(*next);
}

void Director::decodeAheadFor(Scene& scene) {
    for (const Texture2D* texture : texturesDrawnBy(scene)) {
        texture->decodeAhead();
    }
}

void Director::stepFade(double dt) {
    fade_->elapsed += dt;
    // Summed frame times can fall just short of the duration; the tolerance saves a further frame.
    if (fade_->elapsed >= fade_->duration - kTimeTolerance) {
        finishFade();
    }
}

void Director::finishFade() {
    // Taken out of fade_ first, so the hooks below already see the fade as over.
    const std::unique_ptr<Fade> fade = std::move(fade_);
    if (fade->from->isRunning()) {
        fade->from->onExit();
    }
    if (fade->to->isRunning() && fade->to.get() == running_) {
        fade->to->onEnterTransitionDidFinish();
    }
    fade->from->cleanup();
    dispatcher_.setEnabled(true);
    releasePixelsOfScenesGone();
}

void Director::releasePixelsOfScenesGone() {
    if (running_ == nullptr) {
        return;
    }
    std::unordered_set<const Texture2D*> drawn = texturesDrawnBy(*running_);
    // Pictures from the old scene's last frame are spared this time; they can go at a later change
    // if nothing draws them by then.
    drawn.merge(drawnByOldScene_);
    drawnByOldScene_.clear();
    const size_t released = TextureCache::getInstance().releasePixelsNotIn(drawn);
    if (released > 0) {
        Log::debug("engine", "textures released after a scene change: %zu", released);
    }
}

void Director::end() {
    if (fade_ != nullptr) {
        finishFade();
    }
    if (running_ != nullptr) {
        // Keeps the scene alive for endScene(), since setRunning() gives up the director's
        // reference.
        RefPtr<Scene> old(running_);
        setRunning(nullptr);
        endScene(old.get());
    }
    // Nothing the game saved may be lost once the application has ended.
    UserDefault::getInstance().waitForWrites();
}

} // namespace engine
