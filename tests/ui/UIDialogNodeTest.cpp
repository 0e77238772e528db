/*
 * Drives the dialog and the popup page with simulated taps and checks what a player or a caller
 * would notice: which callback ran, with which sender, where parts sit and what is left in the
 * scene. Tests that tap go through present(), which puts the page in the scene and lets its slide
 * finish, because positions read earlier would still be moving. worldOf() then turns a button's
 * position into the point the rig taps. The fixture holds the scene, the rig and the sound record
 * for one test, so loops inside a test share them and have to tidy up between cases.
 */
#include "ui/UIDialogNode.h"
#include "ui/UIPopupPage.h"

#include "ToolkitFixture.h"

#include "app/Game.h"
#include "ui/SmartButton.h"

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Sizes of the shipped pictures.
class DialogTest : public ::testing::Test {
protected:
    // The expected positions further down are worked out from these sizes, so a changed size needs
    // changed numbers there too.
    void SetUp() override {
        ToolkitFixture::addFrame("popup_head.png", 600, 400);
        ToolkitFixture::addFrame("popup_base_s.png", 560, 500);
        ToolkitFixture::addFrame("popup_base_l.png", 600, 760);
        ToolkitFixture::addFrame("btn_close.png", 70, 70);
        ToolkitFixture::addFrame("btn_ok_off.png", 180, 70);
        ToolkitFixture::addFrame("btn_cansel_off.png", 180, 70);
        ToolkitFixture::addFrame("btn_retake_off.png", 180, 70);
    }

    // Placed and shown as every caller does, with the slide over.
    template <typename Page> Page* present(Page* page) {
        // The position is set before the slide starts, and the 0.35 advance outlasts the 0.3
        // slide, so the page is at rest when it is returned.
        page->setPosition(Game::SCREEN_CENTER);
        fixture.scene()->addChild(page, 3015);
        page->showFromTop(0.3f);
        fixture.rig().advance(0.35);
        return page;
    }
    // A node's position is in its parent's space, so the parent does the conversion; the node must
    // therefore have a parent when this is called.
    Vec2 worldOf(const engine::Node* node) const { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // Counts over the whole list of played files, so a test that taps in a loop compares with a
    // count taken before the tap.
    size_t buttonSounds() const {
        size_t count = 0;
        for (const auto& file : fixture.sounds().playedFiles()) {
            count += file == ToolkitFixture::BUTTON_SOUND ? 1 : 0;
        }
        return count;
    }

    ToolkitFixture fixture;
};

} // namespace

TEST_F(DialogTest, OkAndCancelEachCallOnlyTheirOwnCallbackWithTheDialogAsSender) {
    std::vector<std::string> calls;
    std::vector<engine::Ref*> senders;
    UIDialogNode* dialog = present(UIDialogNode::createDialog(
        [&](engine::Ref* sender) {
            calls.push_back("confirm");
            senders.push_back(sender);
        },
        [&](engine::Ref* sender) {
            calls.push_back("cancel");
            senders.push_back(sender);
        }));
    ASSERT_NE(dialog->getConfirmButton(), nullptr);
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    // Compares the two x values only, so the buttons may move as long as their order stays.
    EXPECT_GT(dialog->getConfirmBtnPosition().x, dialog->getCancelBtnPosition().x) << "OK on the right";

    fixture.rig().tap(worldOf(dialog->getConfirmButton()));
    EXPECT_EQ(calls, std::vector<std::string>{"confirm"});
    // The confirm callback here does not hide the dialog, so the same dialog can still take the
    // second tap.
    fixture.rig().tap(worldOf(dialog->getCancelButton()));
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "cancel"}));
    // The sender is the dialog itself in both cases, not the button that was tapped.
    EXPECT_EQ(senders, (std::vector<engine::Ref*>{dialog, dialog}));
    EXPECT_EQ(buttonSounds(), 2u);
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
}

TEST_F(DialogTest, TheOwnersUsualAnswersTakeTheDialogAway) {
    struct Case {
        const char* name;
        bool confirm;
        bool staysHidden; // confirmed: hidden at once and left inert in the scene
    };
    for (const Case& c : {Case{"confirm", true, true}, Case{"cancel", false, false}}) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog is created because the callbacks capture the variable by
        // reference; they read it at the tap, when it has been assigned.
        UIDialogNode* dialog = nullptr;
        int confirmed = 0;
        dialog = present(UIDialogNode::createDialog(
            [&](engine::Ref*) {
                ++confirmed;
                dialog->hide(false);
            },
            [&](engine::Ref*) { dialog->hideToTop(true, 0.3f); }));
        // Keeps the dialog alive after the cancel case has taken it out of the scene, so that its
        // parent can still be asked for below.
        const engine::RefPtr<UIDialogNode> held(dialog);
        // Read before the tap: afterwards the dialog may have moved or lost its parent, and the
        // confirm case needs the same point again.
        const Vec2 button = worldOf(c.confirm ? dialog->getConfirmButton() : dialog->getCancelButton());
        fixture.rig().tap(button);
        // Outlasts the 0.3 slide of the cancel case, which leaves the scene at its end.
        fixture.rig().advance(0.35);
        EXPECT_EQ(dialog->getParent() != nullptr, c.staysHidden);
        if (c.staysHidden) {
            EXPECT_FALSE(dialog->isVisible());
            fixture.rig().tap(button);
            EXPECT_EQ(confirmed, 1) << "a hidden dialog takes no taps";
            // The hidden dialog is still in the scene, so it is taken out before the next case
            // puts its own there.
            dialog->removeFromParent();
        }
    }
}

TEST_F(DialogTest, TheDialogTypesGiveTheirButtons) {
    std::vector<std::string> calls;
    // A single callback gives the closing type: a close button, and neither of the other two.
    UIDialogNode* closing = present(UIDialogNode::createDialog([&](engine::Ref*) { calls.push_back("close"); }));
    ASSERT_NE(closing->getCloseButton(), nullptr);
    EXPECT_EQ(closing->getConfirmButton(), nullptr);
    // Without a cancel button the getter answers with the origin, so callers get a usable value
    // instead of a failure.
    EXPECT_EQ(closing->getCancelBtnPosition(), Vec2(0, 0));
    EXPECT_EQ(closing->getCloseButton()->getPositionX(), 0);
    fixture.rig().tap(worldOf(closing->getCloseButton()));
    EXPECT_EQ(calls, std::vector<std::string>{"close"});

    // Two ways to a dialog without buttons: the factory without callbacks, and a plain object set
    // up with a type number forced in by a cast.
    for (UIDialogNode* bare : {UIDialogNode::createDialog(), engine::createAutoreleased<UIDialogNode>()}) {
        // A missing base node marks the object that has not been set up yet.
        if (bare->getBaseNode() == nullptr) {
            bare->setup(static_cast<UIDialogConstant::DialogType>(7), {}, {});
        }
        EXPECT_EQ(bare->getCloseButton(), nullptr);
        EXPECT_EQ(bare->getConfirmButton(), nullptr);
        EXPECT_EQ(bare->getCancelButton(), nullptr);
    }
}

TEST_F(DialogTest, TheFrameHangsFromTheTopEdgeWithTheTextAndButtonsInside) {
    UIDialogNode* dialog = present(UIDialogNode::createDialog([](engine::Ref*) {}, [](engine::Ref*) {}));
    const engine::Node* frame = dialog->getBaseNode()->getChildByName("frame");
    ASSERT_NE(frame, nullptr);
    const engine::Rect box = frame->getBoundingBox();
    // The bounding box is in the base node's space, so the base node converts its upper edge to
    // world space before it is compared with the screen height.
    const float top = dialog->getBaseNode()->convertToWorldSpace({0, box.getMaxY()}).y;
    EXPECT_FLOAT_EQ(top, Game::SCREEN_SIZE.height);
    // Buttons 80 above the frame's lower edge, the text area 120 above it, 35 in from each side.
    EXPECT_FLOAT_EQ(dialog->getConfirmBtnPosition().y, box.getMinY() + 80);
    EXPECT_FLOAT_EQ(dialog->getConfirmBtnPosition().x, 105);
    const engine::Label* label = dialog->getContentLabel();
    // The width is the 600 wide frame less 35 on both sides: 600 - 70 = 530.
    EXPECT_EQ(label->getDimensions(), engine::Size(530, 260));
    EXPECT_FLOAT_EQ(label->getBoundingBox().getMinY(), box.getMinY() + 120);
    EXPECT_EQ(label->getFontFile(), Game::getTxtFontName());
    EXPECT_EQ(label->getFontSize(), 22);
}

TEST_F(DialogTest, TheMessageShrinksToFitAndKeepsItsTextAcrossAFontChange) {
    UIDialogNode* dialog = present(UIDialogNode::createDialog([](engine::Ref*) {}, [](engine::Ref*) {}));
    // Far too long for the text area at size 22, so the size really drawn has to fall below the
    // size that was set.
    const std::string longText(400, 'w');
    dialog->setContentTxt(longText);
    EXPECT_LT(dialog->getContentLabel()->getRenderedFontSize(), 22);
    dialog->setContentTxt("Buy it?");
    // The text is set before the font size, which shows that the change carries the message over.
    dialog->setContentTxtFontSize(30);
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Buy it?");
    EXPECT_EQ(dialog->getContentLabel()->getFontSize(), 30);
    dialog->setContentTxtLineHeight(40);
    EXPECT_EQ(dialog->getContentLabel()->getLineHeight(), 40);
    // A label that was added without removing the old one would raise this count to five.
    EXPECT_EQ(dialog->getBaseNode()->getChildrenCount(), 4u) << "the old label is gone";
}

TEST_F(DialogTest, TheTagIsTheDialogsOwnAndTheSettersReachTheParts) {
    UIDialogNode* dialog = UIDialogNode::createDialog([](engine::Ref*) {}, [](engine::Ref*) {});
    EXPECT_EQ(dialog->getTag(), -99999);
    // The tag is set through the base class pointer and read through the dialog, so both have to
    // reach the same value.
    engine::Node* node = dialog;
    node->setTag(7);
    EXPECT_EQ(dialog->getTag(), 7);

    dialog->setCancelBtnImage("btn_retake_off.png");
    EXPECT_EQ(dialog->getCancelButton()->getCurrentImage()->getName(), "btn_retake_off.png");
    dialog->setConfirmBtnPosition({10, 20});
    EXPECT_EQ(dialog->getConfirmBtnPosition(), Vec2(10, 20));
    // 0x1ff is 511, more than a byte holds; the opacity reads back as 255.
    dialog->setBgOpacity(0x1ff);
    EXPECT_EQ(dialog->getBackgroundButton()->getOpacity(), 0xff);
    dialog->setFrameImgVisible(false);
    EXPECT_FALSE(dialog->getBaseNode()->getChildByName("frame")->isVisible());
    engine::Node* extra = engine::Node::create();
    dialog->addContentNode(extra);
    EXPECT_EQ(extra->getLocalZOrder(), UIDialogNode::CONTENT_NODE_Z);
}

TEST_F(DialogTest, APopupsCloseButtonSitsInTheFramesCornerAndReportsANullSender) {
    struct Case {
        UIPopupConstant::PopupSize size;
        const char* frame;
        float frameHeight;
        float closeAboveTop; // the close button's centre relative to the frame's top edge
    };
    const Case cases[] = {{UIPopupConstant::LARGE, "popup_base_l.png", 760, 10},
                          {UIPopupConstant::SMALL, "popup_base_s.png", 500, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        std::vector<engine::Ref*> senders;
        auto* popup = engine::createAutoreleased<UIPopupPage>();
        // The page is set up before it is presented, and the callback is what gives it a close
        // button.
        popup->setupPopupNode(c.size, [&](engine::Ref* sender) { senders.push_back(sender); });
        present(popup);
        const auto* frame = dynamic_cast<const engine::Sprite*>(popup->getBaseNode()->getChildByName("frame"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getSpriteFrame()->getName(), c.frame);
        EXPECT_EQ(frame->getPosition(), Vec2(0, 20));
        const engine::Node* close = popup->getBaseNode()->getChildByName("close");
        ASSERT_NE(close, nullptr);
        // The frame's centre is at 20, so the large page expects 20 + 380 + 10 = 410 and the small
        // one 20 + 250 - 10 = 260.
        EXPECT_FLOAT_EQ(close->getPositionY(), 20 + c.frameHeight / 2 + c.closeAboveTop);
        // Half the frame's width less 70: 230 for the large page, 210 for the small one.
        EXPECT_FLOAT_EQ(close->getPositionX(), frame->getContentSize().width / 2 - 70);

        // Both cases share one sound record, so the tap is measured against the count before it.
        const size_t sounds = buttonSounds();
        fixture.rig().tap(worldOf(close));
        // One element that is null: the callback ran once and was given no sender, unlike the
        // dialog's callbacks.
        EXPECT_EQ(senders, std::vector<engine::Ref*>{nullptr});
        EXPECT_EQ(buttonSounds(), sounds + 1);
        popup->removeFromParent();
    }

    auto* bare = engine::createAutoreleased<UIPopupPage>();
    bare->setupPopupNode(UIPopupConstant::LARGE);
    EXPECT_EQ(bare->getBaseNode()->getChildByName("close"), nullptr);
    EXPECT_NO_MISSING_ASSETS(fixture.rig());
}
