// The cost of one frame of the engine core: actions step, updates, and the visit into the draw list.
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Updating : engine::Node {
    float total = 0;
    void update(float dt) override { total += dt; }
};

// A scene of `nodes` sprites in groups of 50 under plain nodes, `moving` of them running actions.
class BenchScene {
public:
    BenchScene(int nodes, int moving) {
        auto& director = engine::Director::getInstance();
        director.reset();
        director.setOpenGLView(std::make_unique<engine::GLView>("Kobaru", engine::Size{1080, 1920}));
        director.getOpenGLView()->setDesignResolutionSize(640, 1024, engine::ResolutionPolicy::FixedWidth);
        engine::Texture2D* texture = engine::Texture2D::create("bench", 256, 256);
        engine::RefPtr<engine::SpriteFrame> frame(
            engine::SpriteFrame::create(texture, {0, 0, 64, 64}, false, {0, 0}, {64, 64}, "bench.png"));
        engine::Scene* scene = engine::Scene::create();
        director.runWithScene(scene);
        auto* updating = engine::createAutoreleased<Updating>();
        scene->addChild(updating);
        updating->scheduleUpdate();
        engine::Node* group = nullptr;
        for (int i = 0; i < nodes; ++i) {
            if (i % 50 == 0) {
                group = engine::Node::create();
                group->setCascadeOpacityEnabled(true);
                scene->addChild(group, i % 7);
            }
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame.get());
            sprite->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 1024));
            group->addChild(sprite, i % 3);
            if (i < moving) {
                sprite->runAction(engine::repeatForever(
                    engine::sequence({engine::moveBy(0.5, {10, 0}), engine::easeBackOut(engine::scaleTo(0.3, 1.2f)),
                                      engine::moveBy(0.5, {-10, 0}), engine::scaleTo(0.2, 1.0f)})));
            }
        }
        director.step();
    }
    ~BenchScene() { engine::Director::getInstance().reset(); }
};

void frame(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const BenchScene scene(nodes, static_cast<int>(state.range(1)));
    auto& director = engine::Director::getInstance();
    for (auto _ : state) {
        director.step();
        benchmark::DoNotOptimize(director.getDrawList().size());
    }
    state.counters["nodes"] = nodes;
}

void visitOnly(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const BenchScene scene(nodes, 0);
    auto& director = engine::Director::getInstance();
    for (auto _ : state) {
        director.visitScene();
        benchmark::DoNotOptimize(director.getDrawList().size());
    }
    state.counters["per_node"] =
        benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// Whole frames: the busiest game scene (about 300 nodes, a third moving), and the sizes the goal names.
BENCHMARK(frame)->Args({300, 100})->Args({1000, 300})->Args({10000, 300})->Unit(benchmark::kMicrosecond);
// The visit alone, with its cost per node.
BENCHMARK(visitOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
