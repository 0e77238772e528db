#pragma once

#include "model/ModelSandbox.h"
#include "support/SceneRig.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/HeadlessAudioEngine.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "services/AudioManager.h"

#include <memory>
#include <string>

// A running empty scene for toolkit tests: the page base's two one-pixel backgrounds, sprite frames
// made on demand, and an audio engine that records what is played.
class ToolkitFixture {
public:
    static constexpr const char* BUTTON_SOUND = "sounds/NSE-S431-111.mp3";

    explicit ToolkitFixture(engine::Size frameSize = {640, 1024}) : rig_(SceneRig::Options{frameSize}) {
        rig_.writePng("artworks/Game/bg/bg_black.png", 1, 1);
        rig_.writePng("artworks/Game/bg/bg_black_150.png", 1, 1);
        auto recording = std::make_unique<engine::HeadlessAudioEngine>();
        sounds_ = recording.get();
        engine::AudioEngine::install(std::move(recording));
        AudioManager::destroyInstance();
        rig_.runScene();
    }
    ~ToolkitFixture() { AudioManager::destroyInstance(); }
    ToolkitFixture(const ToolkitFixture&) = delete;
    ToolkitFixture& operator=(const ToolkitFixture&) = delete;

    SceneRig& rig() { return rig_; }
    const ModelSandbox& sandbox() const { return sandbox_; }
    engine::Scene* scene() const { return rig_.scene(); }
    const engine::HeadlessAudioEngine& sounds() const { return *sounds_; }

    static void addFrame(const std::string& name, int width, int height) {
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(engine::Texture2D::create(name, width, height), name), name);
    }

private:
    // First, so that the rig's resource roots are the ones in force.
    ModelSandbox sandbox_;
    SceneRig rig_;
    engine::HeadlessAudioEngine* sounds_ = nullptr;
};
