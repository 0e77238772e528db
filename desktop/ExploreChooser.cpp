/*
 * Builds the explorer's next step as step-log lines, taking every choice from one seeded
 * generator. explore() first continues a running language switch, then answers the quit dialog or
 * closes a page over a game that is played through, and only then draws a kind of step by weight
 * and lets a helper aim it at what is on screen. recover() leaves the weights aside and works
 * through buttons, a swipe and the back key in turn until endRecovery() resets it. The tap counts
 * are only read here. Each draw moves the shared generator on, so adding, dropping or reordering
 * one changes the later steps of a seed.
 */
#include "desktop/ExploreChooser.h"

#include "app/Game.h"
#include "board/UIHeaderNode.h"
#include "desktop/ExploreHands.h"
#include "desktop/ExploreScreens.h"
#include "desktop/TourInput.h"
#include "pages/UIPopupLangSelectPage.h"
#include "pages/UIPopupMenuPage.h"
#include "scenes/TitleScene.h"
#include "ui/SmartButton.h"

#include <array>
#include <cstdio>

using TourInput::isShown;
using TourInput::running;

namespace {

constexpr float kStroke = 150;
// The stroke is cut into this many moves, one a frame: 150 units in 10 moves is 15 units a frame.
constexpr int kSwipeMoves = 10;
// About a second at 60 frames a second, for a page to open; closing a page gets half of it.
constexpr int kSettleFrames = 60;

// Relative odds of each kind of step.
enum Kind {
    Button,
    RandomTap,
    Swipe,
    Drag,
    Pinch,
    Back,
    Background,
    Stall,
    Language,
    Restart,
    Ads,
    Hurried,
    ServerFault,
    // Stays last: it sizes kWeights and ends the loops of the draw in explore().
    KindCount
};
// In the order of Kind, which indexes it, so a new kind needs its weight at the same place.
// Without a server the weights add up to 1013, which makes a button tap about 40 % of the steps.
// Hurried is 0 because only a game played through uses it, with weights of its own.
constexpr std::array<int, KindCount> kWeights{400, 80, 300, 50, 30, 50, 20, 30, 30, 3, 20, 0, 20};
// On a board in play most steps are swipes, so that games come to their end; in a game played
// through (drawn at each new game, half the time) nearly all are, and some taps come hurried, while
// the pieces still slide.
constexpr int kSwipeWeightInPlay = 1200;
// Against 223 for everything else without a server, this makes about 93 % of the steps swipes.
constexpr int kSwipeWeightPlayedThrough = 3000;
constexpr int kHurriedWeightPlayedThrough = 100;
// Near its end (a nearly full board) a player played through taps about at once.
constexpr int kHurriedWeightNearTheEnd = 3000;
constexpr int kNearlyFullBoard = 15;
// A server step puts the server right again this often; else one fault, each as likely.
constexpr double kServerMendOdds = 0.4;
// The mode that stands for no fault. serverStep() leaves it out of the faults, so that it comes up
// with the mend odds alone.
constexpr const char* kServerMended = "none";
constexpr double kQuitOdds = 0.15;

// The y axis points up, so DOWN is a negative y. A value other than the three named ones counts as
// up.
engine::Vec2 stroke(int direction) {
    switch (direction) {
    case GameConstant::LEFT:
        return {-kStroke, 0};
    case GameConstant::DOWN:
        return {0, -kStroke};
    case GameConstant::RIGHT:
        return {kStroke, 0};
    default:
        return {0, kStroke};
    }
}

// The text is both the step and the button's identity in the tap counts, so a button that moves on
// the screen counts as a new one. ExploreHands reads only the numbers and passes over the name.
std::string tapLine(const ExploreScreens::VisibleButton& button) {
    return ExploreHands::tap(button.centre) + " # " + button.name;
}

// A button of the title's header while no page covers it, or null.
SmartButton* titleMenuButton() {
    const TitleScene* title = running<TitleScene>();
    if (title == nullptr || title->getMenuPage() != nullptr || title->getGameSelectPage() != nullptr ||
        title->getShopPage() != nullptr || title->getAchievementPage() != nullptr) {
        return nullptr;
    }
    SmartButton* menu = title->getHeader() != nullptr ? title->getHeader()->getMenuButton() : nullptr;
    return isShown(menu) && menu->isEnabled() ? menu : nullptr;
}

} // namespace

// 70 % of the waits are 0 to 4 frames, the others 5 to 40.
std::string ExploreChooser::waitAfterStep() {
    const int frames = random_.uniform() < 0.7 ? random_.below(5) : 5 + random_.below(36);
    return ExploreHands::wait(frames);
}

// The screen is part of the key because the same spot and name on another screen is another
// button.
std::string ExploreChooser::tapKey(const std::string& screen, const std::string& tapLine) {
    return screen + " " + tapLine;
}

// A button drawn with odds that fall with the taps it has had on this screen, so that the less
// pressed ones get their turn.
std::vector<std::string> ExploreChooser::tapButton(bool anyButton) {
    const std::vector<ExploreScreens::VisibleButton> buttons = ExploreScreens::visibleButtons();
    if (buttons.empty()) {
        return anyButton ? std::vector<std::string>{"back"} : randomTap();
    }
    const std::string screen = ExploreScreens::screenName();
    std::vector<double> weights;
    double total = 0;
    for (const ExploreScreens::VisibleButton& button : buttons) {
        // A button never tapped weighs 1, one tapped three times 1/4. A missing entry counts as 0
        // taps.
        const auto found = taps_.find(tapKey(screen, tapLine(button)));
        weights.push_back(1.0 / (1.0 + (found == taps_.end() ? 0 : found->second)));
        total += weights.back();
    }
    double draw = random_.uniform() * total;
    size_t chosen = 0;
    // With weights 1, 0.5 and 0.25 the total is 1.75; a draw of 1.2 passes the first, leaves 0.2
    // and stops at the second. The bound on chosen keeps rounding from running past the last
    // button.
    while (chosen + 1 < buttons.size() && draw >= weights[chosen]) {
        draw -= weights[chosen];
        ++chosen;
    }
    return {tapLine(buttons[chosen])};
}

// Without a board on the screen this becomes a free drag. With movableOnly the direction comes
// from those the board allows, unless there are none.
std::vector<std::string> ExploreChooser::swipe(bool movableOnly) {
    engine::Vec2 centre;
    if (!ExploreScreens::boardCentre(centre)) {
        return drag();
    }
    const std::vector<int> movable = ExploreScreens::movableDirections();
    int direction = random_.below(4);
    if (movableOnly && !movable.empty()) {
        direction = movable[static_cast<size_t>(random_.below(static_cast<int>(movable.size())))];
    }
    // The start varies by up to 60 units each way, and the end moves with it, so the stroke keeps
    // its length and direction.
    const engine::Vec2 start = centre + engine::Vec2{random_.between(-60, 60), random_.between(-60, 60)};
    return {ExploreHands::drag(start, start + stroke(direction), kSwipeMoves)};
}

std::vector<std::string> ExploreChooser::randomTap() {
    const engine::Size screen = Game::SCREEN_SIZE;
    // Values in braces are evaluated left to right, so x is drawn before y with every compiler.
    return {ExploreHands::tap({random_.between(0, screen.width), random_.between(0, screen.height)})};
}

std::vector<std::string> ExploreChooser::drag() {
    const engine::Size screen = Game::SCREEN_SIZE;
    const engine::Vec2 from{random_.between(0, screen.width), random_.between(0, screen.height)};
    const engine::Vec2 to{random_.between(0, screen.width), random_.between(0, screen.height)};
    // 1 to 30 moves: from a jump across the screen in one frame to a slow pull of half a second.
    return {ExploreHands::drag(from, to, 1 + random_.below(30))};
}

std::vector<std::string> ExploreChooser::pinch() {
    const engine::Size screen = Game::SCREEN_SIZE;
    const engine::Vec2 centre{random_.between(screen.width * 0.2f, screen.width * 0.8f),
                              random_.between(screen.height * 0.2f, screen.height * 0.8f)};
    // The two distances are drawn apart from each other, so the fingers may spread or close.
    return {ExploreHands::pinch(centre, random_.between(40, 300), random_.between(40, 300))};
}

// Each call gives one tap of the switch and the wait for its page: stage 0 taps the menu button,
// stage 1 the language button, stage 2 a language. While the stage is not 0, explore() comes
// straight back here. If the expected page is not up, the switch starts over from the title's menu
// button, or turns into an ordinary button tap when that is not to be had.
std::vector<std::string> ExploreChooser::language() {
    const TitleScene* title = running<TitleScene>();
    if (languageStage_ == 1 && title != nullptr && isShown(title->getMenuPage())) {
        if (engine::Node* button = TourInput::findNamed(title->getMenuPage(), "language"); isShown(button)) {
            // The stage moves on when the tap is written, before it is played; the next call
            // checks that the page did open.
            languageStage_ = 2;
            const engine::Size size = button->getContentSize();
            return {ExploreHands::tap(button->convertToWorldSpace({size.width / 2, size.height / 2})) + " # language",
                    ExploreHands::wait(kSettleFrames)};
        }
    }
    if (languageStage_ == 2 && title != nullptr && isShown(title->getLangSelectPage())) {
        languageStage_ = 0;
        std::vector<ExploreScreens::VisibleButton> choices;
        for (const ExploreScreens::VisibleButton& button : ExploreScreens::visibleButtons()) {
            // The visible buttons are those of the whole screen, so only names found inside the
            // language page count as languages.
            if (button.name != "close" && button.button->getParent() != nullptr &&
                TourInput::findNamed(title->getLangSelectPage(), button.name) != nullptr) {
                choices.push_back(button);
            }
        }
        if (!choices.empty()) {
            return {tapLine(choices[static_cast<size_t>(random_.below(static_cast<int>(choices.size())))]),
                    ExploreHands::wait(kSettleFrames)};
        }
    }
    languageStage_ = 0;
    if (SmartButton* menu = titleMenuButton()) {
        languageStage_ = 1;
        const engine::Size size = menu->getContentSize();
        return {ExploreHands::tap(menu->convertToWorldSpace({size.width / 2, size.height / 2})) + " # menu",
                ExploreHands::wait(kSettleFrames)};
    }
    return tapButton(false);
}

// The first match in drawing order is taken.
std::vector<std::string> ExploreChooser::namedTap(const std::string& name) {
    for (const ExploreScreens::VisibleButton& button : ExploreScreens::visibleButtons()) {
        if (button.name == name) {
            return {tapLine(button), waitAfterStep()};
        }
    }
    return {"back", waitAfterStep()};
}

// The pages a tap during play opens over the board.
bool ExploreChooser::isPlayPopup(const std::string& screen) {
    static const char* const kPopups[] = {"recipe",      "food-select", "buy-food",     "game-menu",
                                          "achievement", "dialog",      "reset-dialog", "finish-dialog"};
    for (const char* popup : kPopups) {
        if (screen == popup) {
            return true;
        }
    }
    // True only for names that begin with "shop-".
    return screen.rfind("shop-", 0) == 0;
}

// The way back to the board a player takes, so that a game played through goes on: a tap beside the
// recipe panel, the topmost page's close button, or a dialog's left button
// (cancel; its two buttons are the last drawn).
std::vector<std::string> ExploreChooser::closePopup() {
    engine::Vec2 board;
    if (ExploreScreens::screenName() == "recipe" && ExploreScreens::boardCentre(board)) {
        // Level with the board's centre, at 90 % of the screen's height.
        return {ExploreHands::tap({board.x, Game::SCREEN_SIZE.height * 0.9f}), ExploreHands::wait(kSettleFrames / 2)};
    }
    const std::vector<ExploreScreens::VisibleButton> buttons = ExploreScreens::visibleButtons();
    // Backwards, since the last drawn is topmost: with two pages open, the upper one closes first.
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
        if (button->name == "close") {
            return {tapLine(*button), ExploreHands::wait(kSettleFrames / 2)};
        }
    }
    if (buttons.size() < 2) {
        return {"back", waitAfterStep()};
    }
    const ExploreScreens::VisibleButton& last = buttons.back();
    const ExploreScreens::VisibleButton& before = buttons[buttons.size() - 2];
    // The smaller x is the left one: of centres at 200 and 500, the button at 200 is tapped.
    return {tapLine(last.centre.x < before.centre.x ? last : before), ExploreHands::wait(kSettleFrames / 2)};
}

std::vector<std::string> ExploreChooser::explore() {
    // Comes before everything else, so that no other step falls between the taps of a switch.
    if (languageStage_ != 0) {
        return language();
    }
    const std::string screen = ExploreScreens::screenName();
    // Drawn only on arrival at the loading screen; further steps while it stays up keep the
    // choice.
    if (screen == "loading" && lastScreen_ != "loading") {
        playThrough_ = random_.uniform() < 0.5;
    }
    lastScreen_ = screen;
    // A player who pressed back mostly stays; every quit restarts the whole player, which would
    // leave little time for the games.
    if (screen == "quit-dialog") {
        return namedTap(random_.uniform() < kQuitOdds ? "quit" : "stay");
    }
    const bool inPlay = screen == "game" && ExploreScreens::boardInPlay();
    const bool playedThrough = inPlay && playThrough_;
    // Only a game played through goes straight back to the board. In other games these pages are
    // explored like the rest.
    if (playThrough_ && !inPlay && isPlayPopup(screen)) {
        return closePopup();
    }
    const bool nearTheEnd = playedThrough && ExploreScreens::pieceCount() >= kNearlyFullBoard;
    const bool server = !serverModes_.empty();
    // The odds of a kind in the present state. Both loops below must use it, so that the total and
    // the draw agree.
    const auto weight = [inPlay, playedThrough, nearTheEnd, server](int kind) {
        if (kind == ServerFault && !server) {
            return 0;
        }
        if (playedThrough) {
            // Nothing that could land on a button by chance, but the hurried taps.
            switch (kind) {
            case Swipe:
                return kSwipeWeightPlayedThrough;
            case Hurried:
                return nearTheEnd ? kHurriedWeightNearTheEnd : kHurriedWeightPlayedThrough;
            case Back:
            case Background:
            case Stall:
            case Restart:
            case Ads:
            case ServerFault:
                return kWeights[kind];
            default:
                return 0;
            }
        }
        if (kind == Hurried) {
            return 0;
        }
        return kind == Swipe && inPlay ? kSwipeWeightInPlay : kWeights[kind];
    };
    int total = 0;
    for (int kind = 0; kind < KindCount; ++kind) {
        total += weight(kind);
    }
    // On a screen without a board or a server, a draw of 450 out of 1013 passes Button (400),
    // leaves 50 and stops at RandomTap (80). The draw is below the total, so the loop always ends
    // on a kind, and a weight of 0 is never picked.
    int draw = random_.below(total);
    int kind = 0;
    for (; kind < KindCount; ++kind) {
        if (draw < weight(kind)) {
            break;
        }
        draw -= weight(kind);
    }
    std::vector<std::string> lines;
    switch (kind) {
    case Button:
        lines = tapButton(false);
        break;
    case RandomTap:
        lines = randomTap();
        break;
    case Swipe:
        lines = swipe(false);
        break;
    case Drag:
        lines = drag();
        break;
    case Pinch:
        lines = pinch();
        break;
    case Back:
        lines = {"back"};
        break;
    case Background:
        lines = {"background " + std::to_string(random_.below(120))};
        break;
    case Stall: {
        char stall[32];
        // The step is played from this text, so the two decimals written here are the length it
        // really has.
        std::snprintf(stall, sizeof stall, "stall %.2f", random_.uniform());
        lines = {stall};
        break;
    }
    case Language:
        return language();
    case Hurried: {
        // A swipe, and a button tapped at once after it.
        lines = swipe(false);
        lines.push_back(ExploreHands::wait(random_.below(2)));
        // The button is picked before the swipe is played, so the tap goes to where it stands now.
        const std::vector<std::string> tap = tapButton(false);
        lines.insert(lines.end(), tap.begin(), tap.end());
        break;
    }
    case Restart:
        // No wait follows, since this step ends the running player.
        return {"restart"};
    case Ads: {
        static const char* const kModes[] = {"normal", "fail", "none"};
        lines = {std::string("ads ") + kModes[random_.below(3)]};
        break;
    }
    case ServerFault:
        lines = {serverStep()};
        break;
    }
    lines.push_back(waitAfterStep());
    return lines;
}

// Called only when there are server modes, as the weight is 0 otherwise. At least one of them must
// be a fault, since one is drawn from the list. With three faults each gets 0.6 / 3, or 20 %.
std::string ExploreChooser::serverStep() {
    if (random_.uniform() < kServerMendOdds) {
        return std::string("server ") + kServerMended;
    }
    std::vector<std::string> faults;
    for (const std::string& mode : serverModes_) {
        if (mode != kServerMended) {
            faults.push_back(mode);
        }
    }
    return "server " + faults[static_cast<size_t>(random_.below(static_cast<int>(faults.size())))];
}

// In turn: the least tried button, topmost first (the last drawn), a swipe the board allows, the
// back key.
std::vector<std::string> ExploreChooser::recover() {
    // Drops a language switch left halfway, so that explore() does not resume it on another
    // screen.
    languageStage_ = 0;
    std::vector<std::string> lines;
    const int turn = recoveryTurn_++;
    if (turn % 4 == 2 && ExploreScreens::boardInPlay() && !ExploreScreens::movableDirections().empty()) {
        lines = swipe(true);
    } else if (turn % 4 == 3) {
        lines = {"back"};
    } else {
        const std::vector<ExploreScreens::VisibleButton> buttons = ExploreScreens::visibleButtons();
        const ExploreScreens::VisibleButton* least = nullptr;
        int leastTries = 0;
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
            // The first look at a button enters it with 0 tries. Unlike the tap counts, the key
            // has no screen name, so equal lines on two screens share a count.
            const int tries = recoveryTries_[tapLine(*button)];
            // Strictly fewer, so that among equals the topmost, which is seen first, is kept.
            if (least == nullptr || tries < leastTries) {
                least = &*button;
                leastTries = tries;
            }
        }
        lines = {least != nullptr ? tapLine(*least) : "back"};
        if (least != nullptr) {
            ++recoveryTries_[lines.front()];
        }
    }
    lines.push_back(ExploreHands::wait(kSettleFrames));
    return lines;
}

// The next recovery begins again with the topmost button, with no tries counted.
void ExploreChooser::endRecovery() {
    recoveryTurn_ = 0;
    recoveryTries_.clear();
}
