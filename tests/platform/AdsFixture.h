#pragma once

#include "RecordingAdsBridge.h"

#include "model/ModelSandbox.h"
#include "platform/AdsManager.h"
#include "support/SceneRig.h"

#include "engine/core/HttpClient.h"
#include "engine/core/RecordingHttpClient.h"
#include "engine/core/UrlOpener.h"

#include <memory>
#include <string>
#include <vector>

// A running empty scene, a private settings file, the recording ad bridge in the real one's place, a
// recording HTTP client and a URL opener that writes down what it was asked to open.
class AdsFixture {
public:
    AdsFixture() {
        CommonFunction::setInstance(&bridge);
        auto client = std::make_unique<engine::RecordingHttpClient>();
        http = client.get();
        engine::HttpClient::install(std::move(client));
        engine::UrlOpener::install([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        rig.runScene();
    }

    AdsManager& ads() { return AdsManager::getInstance(); }

    // Declared first: the rig's reset, when it goes, must find the bridge still there.
    RecordingAdsBridge bridge;
    ModelSandbox sandbox;
    SceneRig rig;
    engine::RecordingHttpClient* http = nullptr;
    std::vector<std::string> opened;
};
