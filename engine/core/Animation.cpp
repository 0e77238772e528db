/*
 * Builds animations from cached frame names and plays them as tweens that turn progress into a
 * frame index. Each action keeps its own copy of the animation, and each instance made from it
 * copies that again, so later changes to the caller's animation don't reach a running one.
 */
#include "engine/core/Animation.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

class AnimateInstance : public TweenInstance {
public:
    explicit AnimateInstance(Animation animation)
        : TweenInstance(animation.getDuration()), animation_(std::move(animation)) {}

protected:
    void onStart(Node& target) override {
        // On any other node the pointer stays null and update() does nothing.
        sprite_ = dynamic_cast<Sprite*>(&target);
        if (sprite_ == nullptr) {
            Log::warn("engine", "a frame animation runs only on a sprite");
        }
    }
    void update(double t) override {
        const size_t count = animation_.frames.size();
        if (sprite_ == nullptr || count == 0) {
            return;
        }
        // Frame i from i * delay; the last one stays at the end.
        const double position = std::floor(std::max(0.0, t) * static_cast<double>(count) + 1e-6);
        // The small tolerance keeps rounding from showing a frame late: 0.29 * 100 comes out just
        // under 29. The clamp covers the end: with 4 frames, t = 1 gives position 4 but index 3.
        const size_t index = std::min(count - 1, static_cast<size_t>(position));
        if (index != shown_) {
            shown_ = index;
            sprite_->setSpriteFrame(animation_.frames[index].get());
        }
    }

private:
    Animation animation_;
    Sprite* sprite_ = nullptr;
    // The largest size_t matches no frame index, so the first update sets a frame.
    size_t shown_ = static_cast<size_t>(-1);
};

} // namespace

Animation Animation::fromFrameNames(const std::vector<std::string>& names, double delayPerFrame) {
    Animation animation;
    // A negative, zero or non-finite delay becomes 0, which makes the whole duration 0.
    animation.delayPerFrame = std::isfinite(delayPerFrame) && delayPerFrame > 0 ? delayPerFrame : 0;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const std::string& name : names) {
        if (SpriteFrame* frame = cache.getSpriteFrameByName(name)) {
            animation.frames.emplace_back(frame);
        } else {
            cache.reportMissingFrame(name);
        }
    }
    return animation;
}

Action animate(const Animation& animation) {
    return makeAction(animation.getDuration(), [animation] { return std::make_unique<AnimateInstance>(animation); });
}

} // namespace engine
