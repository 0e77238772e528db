#pragma once

#include "desktop/ExploreRandom.h"

#include <map>
#include <string>
#include <vector>

// Picks the explorer's next step by a seeded draw from what the screen offers, as step-log lines
// (see ExploreHands; "restart", "ads MODE" and "server MODE" are the explorer's own). A tap on a
// button carries the button's name after a "#", for the coverage report.
class ExploreChooser {
public:
    // Taps so far per button (by tapKey), which the next button tap leans away from.
    using Taps = std::map<std::string, int>;

    ExploreChooser(ExploreRandom& random, const Taps& taps) : random_(random), taps_(taps) {}

    // The key of a button's tap line on a screen in the taps.
    static std::string tapKey(const std::string& screen, const std::string& tapLine);

    // A step of free exploration, then a short wait (often a frame or two, so that a tap can land
    // while a slide still runs).
    std::vector<std::string> explore();
    // A step toward the title or a board in play: a swipe the board allows, a visible button or the
    // back key, then a second for what it started to finish.
    std::vector<std::string> recover();
    // The way on was found: the next recovery starts afresh.
    void endRecovery();
    // The faults of the explorer's own server (ExploreServer); without them no server step.
    void setServerModes(std::vector<std::string> modes) { serverModes_ = std::move(modes); }

private:
    std::vector<std::string> tapButton(bool anyButton);
    std::vector<std::string> swipe(bool movableOnly);
    std::vector<std::string> randomTap();
    std::vector<std::string> drag();
    std::vector<std::string> pinch();
    std::vector<std::string> language();
    std::string waitAfterStep();
    static bool isPlayPopup(const std::string& screen);
    std::vector<std::string> closePopup();
    std::string serverStep();
    // A tap on the button of that name in view, else the back key.
    std::vector<std::string> namedTap(const std::string& name);

    ExploreRandom& random_;
    const Taps& taps_;
    // The language switch through the menu takes three taps, each once the page before is up.
    int languageStage_ = 0;
    // This game is played through: swipes and hurried taps on the board in play, nothing else.
    bool playThrough_ = false;
    std::string lastScreen_;
    int recoveryTurn_ = 0;
    std::map<std::string, int> recoveryTries_;
    std::vector<std::string> serverModes_;
};
