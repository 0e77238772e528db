/*
 * Turns the command line into PlayerOptions, stopping at the first argument it cannot accept with
 * a message that quotes it. The loop handles one option at a time, taking the following argument
 * as its value where one is needed, and the small parsers check that a number fills its whole text
 * and lies in range. Rules that involve several options wait until the loop is done, so the order
 * of the arguments does not matter to them. That is also where the final headless setting is
 * worked out.
 */
#include "desktop/PlayerOptions.h"

#include "desktop/GameSpeed.h"

#include <cmath>
#include <cstdlib>

namespace {

// From a 1 x 1 test frame up to a large tablet's.
constexpr int kMaxFrameSide = 4096;
constexpr double kMaxAfter = 3600.0;

// Takes two decimal numbers around the first lower-case x and writes frame only on success. For
// "720x1280" x is 3, the width must end exactly there, and the height must run to the end of the
// text.
bool parseFrame(const std::string& text, engine::Size& frame) {
    const size_t x = text.find('x');
    // Refuses a text with no x, with nothing before it, or with nothing after it, such as "x1280"
    // and "720x".
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    char* end = nullptr;
    const long width = std::strtol(text.c_str(), &end, 10);
    // "72ax1280" is refused here: the number stops at the a, before the x.
    if (end != text.c_str() + x) {
        return false;
    }
    const long height = std::strtol(text.c_str() + x + 1, &end, 10);
    // "720x1280x2" fails because the second number stops at the second x. A number too large for
    // long is clamped by strtol to the type's limit, so the range test refuses it too.
    if (*end != '\0' || width < 1 || height < 1 || width > kMaxFrameSide || height > kMaxFrameSide) {
        return false;
    }
    frame = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

// Writes speed even when it returns false, so the value counts only on success. Both limits are
// accepted: 0.25 and 16 pass, 0.2 does not.
bool parseSpeed(const std::string& text, double& speed) {
    char* end = nullptr;
    speed = std::strtod(text.c_str(), &end);
    // An empty text needs its own test, since strtod then stops at once on the terminator and
    // looks finished. strtod also reads "nan" and "inf", which isfinite refuses.
    return !text.empty() && *end == '\0' && std::isfinite(speed) && speed >= GameSpeed::kMin &&
           speed <= GameSpeed::kMax;
}

bool parseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // Zero is allowed, but negative times are not: runPlayer reads a negative value as --after not
    // given.
    return !text.empty() && *end == '\0' && std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxAfter;
}

} // namespace

// The limits are written out in this text and in some of the messages below, so they have to be
// changed together with the constants in GameSpeed and above.
const char* playerUsage() {
    return "usage: kobaru-desktop [options]\n"
           "  --frame WxH        frame size in pixels (default 720x1280; e.g. 1536x2048 for a tablet)\n"
           "  --headless         no window (also without a display, and with --bench)\n"
           "  --screenshot FILE  a PNG of the frame after --after seconds (headless: then end); a\n"
           "                     relative name goes to the writable directory\n"
           "  --after SECONDS    game time before the screenshot (default 3)\n"
           "  --script FILE      timed taps, drags and keys (format in engine/desktop/InputScript.h)\n"
           "  --gallery          instead of the game: every frame of the art pack against its manifest\n"
           "  --toolkit          instead of the game: the page, dialog, button, header and list parts\n"
           "  --board            instead of the game: the board in its lunch box, arrow keys or swipes, R anew\n"
           "  --scene game       straight into a game: mouse swipes or arrow keys, to the result page\n"
           "  --autoplay         the game played through its screens by the simulator's greedy player\n"
           "                     (with --board: the board demo)\n"
           "  --games N          with --autoplay --headless: a soak of N games, figures on stdout\n"
           "  --speed X          with --autoplay: X times the game time per frame, 0.25 to 16 (default 1);\n"
           "                     headless X fixed 1/60 s steps per drawn frame\n"
           "  --tour DIR         headless: every screen the taps reach as a PNG in DIR, and a contact sheet\n"
           "  --lang LANG        the tour's language: en, ja, zh, sh or all (default all)\n"
           "  --bench            frame times headless on the gallery, on 300 animated sprites and over a\n"
           "                     whole game played by the greedy player (on a temporary save)\n"
           "  --memory-check     resident memory headless after 1,000 and 10,000 frames (fails on growth)\n"
           "  --mute             no audio device\n"
           "  --stats            frame statistics in the lower-left corner (and, in a release build, missing files)\n"
           "  --software         headless with SDL's software renderer instead of OpenGL\n"
           "  --assets DIR       an extra resource root, searched first (repeatable)\n"
           "  --manifest FILE    the art-pack manifest the gallery checks against\n"
           "  --writable DIR     where screenshots and settings go\n"
           "  --ads MODE         the stand-in's ads: normal, fail (videos fail) or none (none ready)\n"
           "  --server URL       the game's web services at this development server (kobaru-devserver)\n"
           "keys: the left mouse button is the finger; Escape or Backspace the back key (on the gallery\n"
           "it ends the player); F12 a screenshot; Ctrl+Q or the window's close button ends the player\n";
}

// On false, error holds the reason and options may be partly filled, so they should not be used.
// On true, error is left untouched.
bool parsePlayerOptions(int argc, const char* const* argv, bool displayAvailable, PlayerOptions& options,
                        std::string& error) {
    // Starts from the defaults, so nothing the caller had in options carries over.
    options = PlayerOptions{};
    bool headlessAsked = false;
    bool speedAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // A new option with a value has to be listed here as well as given a branch below. Without
        // the entry its branch would see an empty value, and the real one would be read as the
        // next option.
        const bool takesValue = option == "--frame" || option == "--screenshot" || option == "--after" ||
                                option == "--script" || option == "--assets" || option == "--manifest" ||
                                option == "--writable" || option == "--ads" || option == "--server" ||
                                option == "--scene" || option == "--tour" || option == "--lang" ||
                                option == "--games" || option == "--speed";
        if (takesValue && i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        // Stepping i here skips the value in the loop. The next argument is taken whatever it
        // looks like, so in "--script --headless" the script is named "--headless" and headless is
        // not asked for.
        const std::string value = takesValue ? argv[++i] : "";
        if (option == "--frame") {
            if (!parseFrame(value, options.frame)) {
                error =
                    "--frame takes WIDTHxHEIGHT, each 1.." + std::to_string(kMaxFrameSide) + ", not \"" + value + "\"";
                return false;
            }
        } else if (option == "--after") {
            if (!parseSeconds(value, options.after)) {
                error = "--after takes seconds from 0 to 3600, not \"" + value + "\"";
                return false;
            }
        } else if (option == "--screenshot") {
            options.screenshot = value;
        } else if (option == "--script") {
            options.script = value;
        } else if (option == "--assets") {
            // Repeats are collected in the order given; for the other options with a value, the
            // last one wins.
            options.assetRoots.push_back(value);
        } else if (option == "--manifest") {
            options.manifest = value;
        } else if (option == "--writable") {
            options.writablePath = value;
        } else if (option == "--ads") {
            if (value != "normal" && value != "fail" && value != "none") {
                error = "--ads takes normal, fail or none, not \"" + value + "\"";
                return false;
            }
            options.ads = value;
        } else if (option == "--server") {
            // rfind from position 0 can match only at the start, which makes it a prefix test.
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                error = "--server takes an http:// or https:// address, not \"" + value + "\"";
                return false;
            }
            options.server = value;
        } else if (option == "--tour") {
            options.tour = value;
        } else if (option == "--lang") {
            if (value != "en" && value != "ja" && value != "zh" && value != "sh" && value != "all") {
                error = "--lang takes en, ja, zh, sh or all, not \"" + value + "\"";
                return false;
            }
            options.tourLanguage = value;
        } else if (option == "--scene") {
            if (value != "game") {
                error = "--scene takes game, not \"" + value + "\"";
                return false;
            }
            options.scene = value;
        } else if (option == "--headless") {
            headlessAsked = true;
        } else if (option == "--gallery") {
            options.gallery = true;
        } else if (option == "--toolkit") {
            options.toolkit = true;
        } else if (option == "--board") {
            options.board = true;
        } else if (option == "--autoplay") {
            options.autoplay = true;
        } else if (option == "--games") {
            char* end = nullptr;
            const long games = std::strtol(value.c_str(), &end, 10);
            // "10k" is refused because the number stops at the k, and an empty argument by the
            // first test. A count too large for long is clamped and falls to the upper limit,
            // which also keeps the cast to int in range.
            if (value.empty() || *end != '\0' || games < 1 || games > 100000) {
                error = "--games takes a count from 1 to 100000, not \"" + value + "\"";
                return false;
            }
            options.games = static_cast<int>(games);
        } else if (option == "--speed") {
            if (!parseSpeed(value, options.speed)) {
                error = "--speed takes a factor from 0.25 to 16, not \"" + value + "\"";
                return false;
            }
            // Remembered apart from the value, so that --speed 1 without --autoplay is refused
            // like any other factor, although 1 is the default.
            speedAsked = true;
        } else if (option == "--bench") {
            options.bench = true;
        } else if (option == "--memory-check") {
            options.memoryCheck = true;
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--software") {
            options.softwareRenderer = true;
        } else if (option == "--mute") {
            options.audio = false;
        } else if (option == "--help" || option == "-h") {
            // Only sets the flag: parsing goes on, so a bad option elsewhere still makes the call
            // fail.
            options.help = true;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    // Checked after the loop, so --speed may stand before or after --autoplay.
    if (speedAsked && !options.autoplay) {
        error = "--speed needs --autoplay";
        return false;
    }
    // Any one of these is enough, and no option asks for a window: without a display the player is
    // headless whatever was given.
    options.headless =
        headlessAsked || !options.tour.empty() || options.bench || options.memoryCheck || !displayAvailable;
    return true;
}
