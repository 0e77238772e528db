/*
 * Draws one button at a time in a scene and reads back its draw command, to check which image an
 * enabled or disabled button shows and whether its colour is darkened.
 */
#include "engine/core/Button.h"
#include "engine/core/DrawList.h"
#include "support/SceneRig.h"

#include <gtest/gtest.h>

namespace {

// Returns the node's first command, or null if it drew nothing. The pointer leads into the
// director's list, so look it up again after each step.
const engine::DrawCommand* commandOf(const SceneRig& rig, const engine::Node* node) {
    for (const auto& command : rig.director().getDrawList().commands()) {
        if (command.node == node) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace

TEST(ButtonLook, ADisabledButtonShowsItsDisabledImageOrElseItsNormalImageDimmed) {
    SceneRig rig;
    rig.writePng("artworks/buy.png", 100, 50);
    rig.writePng("artworks/buy_dark.png", 100, 50);
    rig.runScene();
    struct Case {
        const char* name;
        const char* disabledImage;
        bool enabled;
        const char* drawn;
        bool dimmed;
    };
    const Case cases[] = {{"enabled", "", true, "buy.png", false},
                          {"disabled with an image", "buy_dark.png", false, "buy_dark.png", false},
                          {"disabled without one", "", false, "buy.png", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = engine::Button::create("buy.png", "buy.png", c.disabledImage);
        button->setColor({200, 100, 50});
        button->setEnabled(c.enabled);
        rig.scene()->addChild(button);
        rig.step();
        const engine::DrawCommand* command = commandOf(rig, button);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->frame->getName(), c.drawn);
        // Any value below the one set counts as dimmed, so the test does not fix the dimming
        // factor.
        EXPECT_EQ(command->color.r < 200, c.dimmed);
        EXPECT_EQ(command->color.b < 50, c.dimmed);
        EXPECT_EQ(command->color.a, 255) << "dimmed, not faded";
        // Getting 200 back shows that dimming applies at drawing time and does not overwrite the
        // button's own colour.
        button->setEnabled(true);
        rig.step();
        EXPECT_EQ(commandOf(rig, button)->color.r, 200) << "enabled again, the normal look";
        button->removeFromParent();
    }
}
