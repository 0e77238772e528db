#pragma once

#include "engine/core/ActionManager.h"
#include "engine/core/DrawList.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_set>

namespace engine {

class Renderer;
class Scene;
class Texture2D;

// The frame loop and the running scene.
//
// One tick, in this order: actions step; updates run (by priority, then registration order); keyed
// timers run; the main-thread queue drains; a pending scene change or fade step takes effect; the
// release pool drains; the running scene is visited into the draw list and handed to the renderer.
//
// Scene changes are deferred to the end of the tick that asks for them. Hook order:
//   first scene:       new.onEnter, new.onEnterTransitionDidFinish
//   immediate replace: old.onExitTransitionDidStart, old.onExit, old clean-up,
//                      new.onEnter, new.onEnterTransitionDidFinish
//   fade over d:       old.onExitTransitionDidStart, new.onEnter; both run, input is off, the old scene
//                      is drawn fading to black for d/2 and the new one from black for d/2; after d:
//                      old.onExit, new.onEnterTransitionDidFinish, old clean-up and release.
//
// Two clocks: mainLoop() steps by real elapsed time (the player); step() and advance() step by hand
// (tests).
class Director {
public:
    static Director& getInstance();
    // A fresh director for the next test: the scenes end, every action, timer, listener and the view go.
    void reset();

    // --- View
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<GLView> view);
    // The visible area in design units that a scene built now is laid out for; 0 x 0 before a view
    // exists. The running scene keeps the one it was built for (Scene::getLayoutSize).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- Frame loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    // While stopped no tick runs: nothing advances, not even the main-thread queue.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool show);
    bool isDisplayStats() const { return displayStats_; }

    // One tick by the real time since the previous call (the first call and the first after a start
    // step by the frame interval).
    void mainLoop();
    // One tick of dt seconds.
    void step(double dt);
    void step() { step(interval_); }
    // Whole ticks of the frame interval until at least `seconds` have passed.
    void advance(double seconds);
    uint64_t getTickCount() const { return ticks_; }
    double getTotalTime() const { return totalTime_; }

    // --- Scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, float fadeDuration);
    // During a fade, the incoming scene.
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const { return fade_ != nullptr; }
    // Ends the running scene (application shutdown).
    void end();

    // --- Subsystems
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // --- Drawing. The renderer is not owned; null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // The commands of the last tick.
    const DrawList& getDrawList() const { return drawList_; }
    // Rebuilds the draw list from the current scene graph without ticking.
    void visitScene();

private:
    Director();
    struct Fade;

    void tick(double dt);
    void applyPendingScene();
    void stepFade(double dt);
    void finishFade();
    void endScene(Scene* scene);
    // The incoming scene of a fade starts decoding what it draws while the old one still shows.
    void decodeAheadFor(Scene& scene);
    // Once the old scene is gone, pictures give up their pixels (memory a phone needs) unless the new
    // scene's first frame or the old scene's last frame draws them: a picture stays one scene change
    // longer, so that a short scene between two alike (the loading scene between games) costs no
    // decoding.
    void releasePixelsOfScenesGone();
    void setRunning(Scene* scene);
    void show(const Scene& scene);

    std::unique_ptr<GLView> view_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    DrawList drawList_;
    Renderer* renderer_ = nullptr;

    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    float pendingFade_ = 0.0f;
    std::unique_ptr<Fade> fade_;
    // What the outgoing scene's last frame drew; only compared, never dereferenced.
    std::unordered_set<const Texture2D*> drawnByOldScene_;

    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool restartClock_ = true;
    std::chrono::steady_clock::time_point lastTick_;
    uint64_t ticks_ = 0;
    double totalTime_ = 0.0;
};

} // namespace engine
