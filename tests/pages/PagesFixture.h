/*
 * Sets up a scene in which pages can be shown, tapped and inspected. The constructor redirects
 * ads, the device language and message boxes to members of the fixture, registers the sprite
 * frames and asks for the Game last. A test then presents a page, taps nodes by name and reads
 * back texts, messages and played sounds. The rig is advanced by hand, which lets a test stop in
 * the middle of an animation.
 */
#pragma once

#include "platform/RecordingAdsBridge.h"
#include "ui/ToolkitFixture.h"

#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "services/LanguageCode.h"

#include "engine/core/Label.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Node.h"
#include "ui/UICustomPage.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

// A running empty scene with the hub, the recording ad bridge and every sprite frame the pages ask
// for (at the sizes of the shipped art), message boxes written down. present() places and shows a
// page as its owner does and lets the slide finish; tapOn() taps a named node where it is on screen.
class PagesFixture {
public:
    PagesFixture() {
        CommonFunction::setInstance(&bridge);
        // The member is read at the moment of the call, so a test can change deviceLanguage later
        // and have the new value reported.
        AppEnvironment::setDeviceLanguageSource([this] { return deviceLanguage; });
        engine::MessageBox::install([this](const std::string& title, const std::string& message) {
            // Title and text are joined by a bar, so a test can compare both as one string.
            messages.push_back(title + "|" + message);
        });
        const std::pair<const char*, engine::Size> frames[] = {
            {"popup_base_s.png", {560, 500}},
            {"popup_base_l.png", {600, 760}},
            {"btn_close.png", {70, 70}},
            {"ttl_gameover.png", {280, 70}},
            {"txt_movie.png", {400, 60}},
            {"btn_movie_off.png", {200, 90}},
            {"btn_gameover_off.png", {200, 90}},
            {"ttl_achievement.png", {300, 70}},
            {"clear.png", {100, 100}},
            {"not_clear.png", {100, 100}},
            {"icon_point.png", {30, 30}},
            {"icon_get.png", {90, 60}},
            {"btn_get_off.png", {100, 60}},
            {"ttl_menu.png", {200, 70}},
            {"btn_shop_off.png", {300, 80}},
            {"btn_moreapp_off.png", {110, 110}},
            {"btn_sound_off.png", {110, 110}},
            {"btn_tweet_off.png", {110, 110}},
            {"sound_on.png", {60, 30}},
            {"sound_off.png", {60, 30}},
            {"btn_language_off.png", {200, 70}},
            {"btn_top_off.png", {110, 110}},
            {"ttl_language.png", {260, 70}},
            {"txt_language.png", {400, 60}},
            {"btn_jp_off.png", {300, 70}},
            {"btn_simple.png", {300, 70}},
            {"btn_original.png", {300, 70}},
            {"ttl_review.png", {220, 70}},
            {"txt_evaluation_01.png", {400, 100}},
            {"txt_evaluation_02.png", {400, 100}},
            {"txt_evaluation_03.png", {400, 100}},
            {"btn_evaluation_yes_off.png", {200, 90}},
            {"btn_evaluation_no_off.png", {200, 90}},
            {"btn_review_yes_off.png", {200, 90}},
            {"btn_review_no_off.png", {200, 90}},
            {"btn_evaluation_mail_off.png", {200, 90}},
        };
        for (const auto& [name, size] : frames) {
            ToolkitFixture::addFrame(name, static_cast<int>(size.width), static_cast<int>(size.height));
        }
        // Two frames for each of the indices 0 to 10: index 7 gives ttl_achievement_07.png and
        // ttl_achievement_dark_07.png.
        for (int i = 0; i < 11; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "ttl_achievement_%02d.png", i);
            ToolkitFixture::addFrame(name, 240, 40);
            std::snprintf(name, sizeof name, "ttl_achievement_dark_%02d.png", i);
            ToolkitFixture::addFrame(name, 240, 40);
        }
        // Done last, when the bridge, the language source and the frames are in place.
        Game::getInstance();
    }

    SceneRig& rig() { return toolkit.rig(); }
    engine::Scene* scene() const { return toolkit.scene(); }
    GameManager& gameManager() { return *Game::getInstance()->getGameManager(); }

    template <typename Page> Page* present(Page* page, int z = 3010) {
        page->setPosition(Game::SCREEN_CENTER);
        scene()->addChild(page, z);
        page->showFromTop(0.3f);
        // The slide takes 0.3 seconds; 0.35 goes past its end, so taps meet the page at its final
        // place.
        rig().advance(0.35);
        return page;
    }
    engine::Node* find(const std::string& name, engine::Node* root = nullptr) { return rig().findByName(name, root); }
    void tapOn(const std::string& name, engine::Node* root = nullptr) {
        engine::Node* node = find(name, root);
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_NE(node, nullptr) << name << " not found";
        // A node's position is in its parent's space, so the parent converts it: a node at (30,
        // 40) in an unscaled parent whose origin is at (100, 200) is tapped at (130, 240). The
        // node must have a parent.
        rig().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // Every label's text under the root, in tree order.
    std::vector<std::string> texts(engine::Node* root = nullptr) {
        std::vector<std::string> found;
        rig().findIf(
            [&found](const engine::Node& node) {
                if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
                    found.push_back(label->getString());
                }
                // False means no match, so the search goes on through the tree instead of stopping
                // at the first label.
                return false;
            },
            root);
        return found;
    }
    size_t played(const std::string& file) const {
        size_t count = 0;
        for (const auto& played : toolkit.sounds().playedFiles()) {
            count += played == file ? 1 : 0;
        }
        return count;
    }

    // First: the rig's reset, when it goes, must find the bridge still there.
    RecordingAdsBridge bridge;
    ToolkitFixture toolkit;
    int deviceLanguage = ENGLISH;
    std::vector<std::string> messages;
};
