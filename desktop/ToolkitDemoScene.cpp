/*
 * Builds a scene for trying the user interface parts by hand: a header, four captioned buttons
 * that open pages or a dialog or react to being held, and a status line. Nearly all callbacks end
 * in setStatus, which is where the result of a touch becomes visible. Pages and dialogs are made
 * anew at each opening and added above the rest of the scene. Apart from the touches, update
 * raises a made-up score at a fixed interval and drives the header. The callbacks hold a bare
 * pointer to the scene, so they must not run after it is gone.
 */
#include "desktop/ToolkitDemoScene.h"

#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/ZoomAndMarkupPage.h"
#include "engine/core/FilledRect.h"
#include "ui/ButtonSound.h"
#include "ui/SmartButton.h"
#include "ui/UIDialogNode.h"
#include "ui/UIPopupPage.h"

#include "engine/core/Label.h"
#include "engine/core/Layout.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"

#include <memory>
#include <string>

namespace {

const engine::Color4B kBackground{250, 238, 214, 255};
const engine::Color4B kText{105, 76, 42, 255};
// Seconds between two score steps.
constexpr float kScoreInterval = 1.2f;
constexpr float kRowHeight = 110.0f;
// Above the header, buttons and status line, which sit at 3000 or lower. The dialog's order below
// is higher still, so it covers an open page.
constexpr int kPageZ = 3010;
constexpr int kDialogZ = 3015;

engine::Label* text(const std::string& line, float size) {
    engine::Label* label = engine::Label::createWithTTF(line, Game::getTxtFontName(), size);
    label->setTextColor(kText);
    return label;
}

// A large popup with a close button and a bouncing list of rows, each with a buy button; every
// seventh row's button is disabled to show its dark look.
class DemoListPage : public UIPopupPage {
public:
    // The page comes back hidden, so it does not appear before the caller has placed it and called
    // showFromTop. Null when it could not be created.
    static DemoListPage* create(Callback close, std::function<void(int)> picked) {
        auto* page = engine::createAutoreleased<DemoListPage>();
        if (page != nullptr) {
            page->setup(std::move(close), std::move(picked));
            page->hide(false);
        }
        return page;
    }

private:
    void setup(Callback close, std::function<void(int)> picked) {
        setupPopupNode(UIPopupConstant::LARGE, std::move(close));
        setBgBtnOpacity(0);
        auto* list = engine::ScrollView::create();
        list->setContentSize({520, 480});
        list->setPosition(-260, -270);
        list->setBounceEnabled(true);
        list->setScrollBarWidth(12);
        list->setScrollBarPositionFromCorner({10, 12});
        list->setScrollBarColor({242, 190, 98});
        // 110 * 30 = 3300 units of rows behind a window 480 high, so 2820 units are there to
        // scroll through.
        const float height = kRowHeight * ToolkitDemoScene::ROWS;
        list->setInnerContainerSize({520, height});
        auto* column = engine::VBox::create({520, height});
        for (int i = 0; i < ToolkitDemoScene::ROWS; ++i) {
            column->addChild(createRow(i, picked));
        }
        list->addChild(column);
        getBaseNode()->addChild(list, 3000);
    }

    // A row is 520 wide and its panel 430; the left margin of 45 leaves the same 45 on the right.
    // The index counts from 0, while the label shows it from 1.
    static engine::Layout* createRow(int index, const std::function<void(int)>& picked) {
        auto* row = engine::HBox::create({520, kRowHeight});
        auto* panel = engine::Layout::create();
        panel->setContentSize({430, kRowHeight});
        panel->setLayoutGravity(engine::Widget::LinearGravity::CenterVertical);
        panel->setLayoutMargin({45, 0, 0, 0});
        engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("frame_topping.png");
        frame->setPosition(215, kRowHeight / 2);
        panel->addChild(frame, 2000);
        engine::Label* name = text("Row " + std::to_string(index + 1), 24);
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(40, kRowHeight / 2);
        panel->addChild(name, 2005);
        SmartButton* buy = SmartButton::create("btn_buy_off.png", "btn_buy_off.png", "btn_buy_dark_off.png",
                                               engine::Widget::TextureResType::Plist);
        buy->setPosition(340, kRowHeight / 2);
        // Indices 6, 13, 20 and 27 are disabled, which are the rows labelled 7, 14, 21 and 28.
        buy->setEnabled(index % 7 != 6);
        // Copies picked and index, because the click comes long after setup and its parameters are
        // gone.
        buy->addClickEventListener([picked, index](engine::Ref*) {
            playButtonSound();
            picked(index);
        });
        panel->addChild(buy, 2010);
        row->addChild(panel);
        return row;
    }
};

} // namespace

ToolkitDemoScene* ToolkitDemoScene::create() {
    return engine::createAutoreleased<ToolkitDemoScene>();
}

// Only a failing base init makes this fail. A header or button that cannot be created is left out
// and the rest of the scene still works.
bool ToolkitDemoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    // The negative order keeps the background behind all the other children.
    addChild(engine::FilledRect::create(Game::SCREEN_SIZE, kBackground), -1);

    header_ = UIHeaderNode::create([this](engine::Ref*) { setStatus("menu button"); },
                                   [this](engine::Ref*) { setStatus("achievement button"); });
    if (header_ != nullptr) {
        header_->setPosition(Game::SCREEN_CENTER.x, Game::SCREEN_SIZE.height - UIHeaderNode::HEIGHT);
        addChild(header_, 3000);
    }

    const float middle = Game::SCREEN_CENTER.y;
    addButton("btn_shop_off.png", "a popup page with a list of 30 rows", middle + 200,
              [this](engine::Ref*) { openPopup(); });
    addButton("btn_ok_off.png", "a confirmation dialog", middle + 30, [this](engine::Ref*) { openDialog(); });
    // The click and the repeat listener share held_: each repeat of a long press adds one, and the
    // click on release reports the count and clears it. After 5 repeats the line says "released
    // after 5 repeats"; a short tap finds 0 and says "clicked".
    SmartButton* hold = addButton("btn_retry.png", "hold for a long press", middle - 140, [this](engine::Ref*) {
        setStatus(held_ > 0 ? "released after " + std::to_string(held_) + " repeats" : "clicked");
        held_ = 0;
    });
    if (hold != nullptr) {
        hold->addLongPressEventOnceListener([this](engine::Ref*) { setStatus("long press"); });
        hold->addLongPressEventListener([this](engine::Ref*) {
            ++held_;
            setStatus("holding: " + std::to_string(held_) + " repeats");
        });
    }

    addButton("btn_next_off.png", "a zooming picture grid and markup text", middle - 290,
              [this](engine::Ref*) { openZoomPage(); });

    status_ = text("", 26);
    status_->setPosition(Game::SCREEN_CENTER.x, 80);
    addChild(status_, 3000);
    // Comes after the label is made, since before that setStatus would store the text without
    // showing it.
    setStatus("the score rolls up on its own; try the buttons");
    // Asks for update on each frame, which the score and the header depend on.
    scheduleUpdate();
    return true;
}

// Places a button in the middle of the screen with its caption below, and returns it so that the
// caller can add more listeners. Null, without a caption, when the button cannot be made.
SmartButton* ToolkitDemoScene::addButton(const char* frame, const char* caption, float y,
                                         std::function<void(engine::Ref*)> onClick) {
    SmartButton* button = SmartButton::create(frame, frame, "", engine::Widget::TextureResType::Plist);
    if (button == nullptr) {
        return nullptr;
    }
    button->setPosition(Game::SCREEN_CENTER.x, y);
    // The frame name doubles as the node's name, so a button can be looked up by its picture.
    button->setName(frame);
    button->addClickEventListener([onClick = std::move(onClick)](engine::Ref* sender) {
        playButtonSound();
        onClick(sender);
    });
    addChild(button, 2000);
    engine::Label* label = text(caption, 22);
    // Half the height reaches the button's lower edge and 24 more clears it: a button 100 high at
    // y 800 gets its caption at 800 - 50 - 24 = 726.
    label->setPosition(Game::SCREEN_CENTER.x, y - button->getContentSize().height / 2 - 24);
    addChild(label, 2000);
    return button;
}

void ToolkitDemoScene::openPopup() {
    // The close callback is made before the page exists; it finds the page through this slot.
    auto slot = std::make_shared<DemoListPage*>(nullptr);
    // The closure shares ownership of the slot, which keeps it alive after this method returns.
    // The slot holds a plain pointer, so it does not keep the page alive.
    DemoListPage* page = DemoListPage::create(
        [this, slot](engine::Ref*) {
            (*slot)->hideToTop(true, 0.3f);
            setStatus("popup closed");
        },
        [this](int row) { setStatus("row " + std::to_string(row + 1) + " bought"); });
    if (page == nullptr) {
        return;
    }
    *slot = page;
    page->setPosition(Game::SCREEN_CENTER);
    addChild(page, kPageZ);
    page->showFromTop(0.3f);
    setStatus("popup page: drag or fling the list, or use the wheel");
}

void ToolkitDemoScene::openZoomPage() {
    // The same slot as in openPopup: the callback has to exist before the page it closes, and the
    // pointer is filled in once create has succeeded.
    auto slot = std::make_shared<ZoomAndMarkupPage*>(nullptr);
    ZoomAndMarkupPage* page = ZoomAndMarkupPage::create([this, slot](engine::Ref*) {
        (*slot)->hideToTop(true, 0.3f);
        setStatus("zoom page closed");
    });
    if (page == nullptr) {
        return;
    }
    *slot = page;
    page->setPosition(Game::SCREEN_CENTER);
    addChild(page, kPageZ);
    page->showFromTop(0.3f);
    setStatus("drag the grid; pinch with Ctrl+drag or Ctrl+wheel");
}

void ToolkitDemoScene::openDialog() {
    // No slot is needed here, because both callbacks get the dialog as their sender. The casts
    // depend on that: a sender of another type would be undefined behaviour.
    UIDialogNode* dialog = UIDialogNode::createDialog(
        [this](engine::Ref* sender) {
            static_cast<UIDialogNode*>(sender)->hide(false);
            setStatus("confirmed");
        },
        [this](engine::Ref* sender) {
            static_cast<UIDialogNode*>(sender)->hideToTop(true, 0.3f);
            setStatus("cancelled");
        });
    if (dialog == nullptr) {
        return;
    }
    dialog->setPosition(Game::SCREEN_CENTER);
    dialog->setContentTxt("Buy this lunch box for 1,000 pt?");
    addChild(dialog, kDialogZ);
    dialog->showFromTop(0.3f);
}

// Does nothing at all without a header, since the score has nowhere to go.
void ToolkitDemoScene::update(float dt) {
    if (header_ == nullptr) {
        return;
    }
    untilNextScore_ -= dt;
    if (untilNextScore_ <= 0) {
        // Set afresh rather than added to, so a long frame gives one step and the overshoot is
        // dropped. The countdown starts at 0, so the first update already scores.
        untilNextScore_ = kScoreInterval;
        // The step doubles with each 40 points and starts over after five sizes: 4, 8, 16, 32, 64.
        // At 36 the step is 4, at 40 it is 8, at 160 it is 64, and at 224 (224 / 40 = 5, 5 % 5 =
        // 0) it is 4 again.
        score_ += 4 << (score_ / 40 % 5);
        // Hands over the running total, not the points just gained.
        header_->addScore(score_);
    }
    header_->update(dt);
}

// The text is kept apart from the label, so getStatus answers even when there is no label yet.
void ToolkitDemoScene::setStatus(const std::string& line) {
    statusText_ = line;
    if (status_ != nullptr) {
        status_->setString(line);
    }
}
