/*
 * Checks the rig against the real engine: one test sends a tap through a button to a delayed
 * action and finds the result in the tree and draw list, the other checks that nothing carries
 * over between two rigs made in turn.
 */
#include "support/SceneRig.h"

#include "engine/core/Actions.h"
#include "engine/core/Button.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Sprite.h"

#include <gtest/gtest.h>

TEST(SceneRig, TapAdvanceAndFindWhatIsVisible) {
    SceneRig rig;
    rig.writePng("artworks/start.png", 1, 1);
    engine::Scene* scene = rig.runScene();
    auto* title = engine::Node::create();
    title->setName("title");
    title->setVisible(false);
    scene->addChild(title);
    auto* logo = engine::Sprite::create("start.png");
    logo->setTag(7);
    title->addChild(logo);
    auto* start = engine::Button::create("start.png");
    start->setPosition(320, 512);
    // A 1 x 1 image at this scale spans the whole 640 x 1024 design, so the tap at (320, 500)
    // lands on it.
    start->setScale(640, 1024);
    start->addClickEventListener([title](engine::Ref*) {
        title->runAction(engine::sequence({engine::delay(0.6), engine::show()}));
    });
    scene->addChild(start);

    rig.tap({320, 500});
    // Longer than the 0.6 second delay, so the title has been shown by the checks below.
    rig.advance(0.7);
    EXPECT_TRUE(rig.findByPath("title")->isVisibleInTree());
    EXPECT_EQ(rig.findByPath("title/#7"), logo);
    EXPECT_EQ(rig.findByTag(7), logo);
    EXPECT_TRUE(rig.isDrawn(logo));
    EXPECT_NE(rig.dumpTree().find("'title'"), std::string::npos);
    EXPECT_NO_MISSING_ASSETS(rig);
}

TEST(SceneRig, GivesEachTestAFreshWritableDirectoryAndViewSize) {
    std::string first;
    {
        SceneRig rig(SceneRig::Options{{1536, 2048}, KOBARU_SOURCE_DIR "/assets"});
        first = engine::FileUtils::getInstance().getWritablePath();
        // The height stays at 1024 and the width follows the frame's shape: 1536 * 1024 / 2048 =
        // 768.
        EXPECT_EQ(rig.director().getVisibleSize(), engine::Size(768, 1024));
        rig.writeFile("writable/note.txt", "x");
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(first + "note.txt"));
    }
    SceneRig rig;
    EXPECT_NE(engine::FileUtils::getInstance().getWritablePath(), first);
    EXPECT_EQ(rig.director().getVisibleSize(), engine::Size(640, 1024));
    EXPECT_EQ(rig.scene(), nullptr);
}
