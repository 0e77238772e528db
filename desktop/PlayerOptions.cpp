/*
 * Turns the command line into a PlayerOptions, driven by a table with one entry for each option
 * name. parsePlayerOptions resets the options, walks argv from left to right, looks each name up
 * with findOption and hands the value to that entry's apply function. Those functions write
 * through a Parse record, which also remembers two requests that the options alone could not show.
 * Rules that involve several options are checked after the walk, so the order of the options on
 * the command line does not matter to them. The first refusal stops the parse and leaves its
 * reason in error.
 */
#include "desktop/PlayerOptions.h"

#include "desktop/GameSpeed.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// From a 1 x 1 test frame up to a large tablet's.
constexpr int kMaxFrameSide = 4096;
// Seconds. The refusal text of --after spells this limit out as 3600, so the two have to change
// together.
constexpr double kMaxAfter = 3600.0;
// Small enough for the cast to int in --games. The refusal text there repeats the number, and
// --resume uses a thousand times this value as its upper limit.
constexpr long kMaxGames = 100000;
// The largest value of a 32-bit unsigned, so the cast in --seed cannot wrap.
constexpr long kMaxSeed = 4294967295;
// Game minutes, not real ones. The refusal text of --minutes repeats the number.
constexpr double kMaxMinutes = 10000;

// Splits at the first x and wants a whole number on both sides: "720x1280" gives 720 and 1280. The
// frame is written only on success, so a refused value leaves the earlier size in place.
bool parseFrame(const std::string& text, engine::Size& frame) {
    const size_t x = text.find('x');
    // Refuses a missing x and an x at either end, so there is at least one character on both sides
    // for strtol to read.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    char* end = nullptr;
    const long width = std::strtol(text.c_str(), &end, 10);
    // The width must end exactly at the x. "12ax5" stops at the a and is refused, as is a blank
    // width, where strtol converts nothing and leaves end at the start of the text.
    if (end != text.c_str() + x) {
        return false;
    }
    const long height = std::strtol(text.c_str() + x + 1, &end, 10);
    // A second x, as in "720x12x3", leaves end on that x and is refused. A number too large for
    // long comes back from strtol as its limit, which the side limit then refuses.
    if (*end != '\0' || width < 1 || height < 1 || width > kMaxFrameSide || height > kMaxFrameSide) {
        return false;
    }
    frame = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

// Both limits are allowed values. The number is overwritten even when the result is false, so a
// caller must not go on using it after a refusal.
bool parseNumber(const std::string& text, double low, double high, double& number) {
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    // The empty test is needed because strtod on an empty text also leaves end at the terminator
    // and would pass as 0. Trailing characters, as in "3s", fail on *end, and isfinite turns away
    // "inf" and "nan", which strtod accepts.
    return !text.empty() && *end == '\0' && std::isfinite(number) && number >= low && number <= high;
}

// The whole-number counterpart of parseNumber, with both limits allowed and count overwritten on
// refusal too. "2.5" stops at the point and is refused rather than cut to 2.
bool parseCount(const std::string& text, long low, long high, long& count) {
    char* end = nullptr;
    count = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && count >= low && count <= high;
}

// "a, b or c"
std::string listed(const std::vector<const char*>& choices) {
    std::string text;
    for (size_t i = 0; i < choices.size(); ++i) {
        // The first choice gets no separator, even when it is also the last, so a single choice
        // stands alone. Three choices give "normal, fail or none".
        text += (i == 0 ? "" : (i + 1 == choices.size() ? " or " : ", ")) + std::string(choices[i]);
    }
    return text;
}

// A value the option refuses: "NAME takes WHAT, not "VALUE"".
bool refuse(const char* name, const std::string& what, const std::string& value, std::string& error) {
    // The result is always false, so that an apply function can end in "parsed || refuse(...)" or
    // return the call directly.
    error = std::string(name) + " takes " + what + ", not \"" + value + "\"";
    return false;
}

// What the options seen so far ask, beyond the options themselves.
struct Parse {
    // A reference to the caller's options: what an apply function writes is in place at once, also
    // when a later option is refused.
    PlayerOptions& options;
    // Kept apart from options.headless, which parsePlayerOptions works out at the end from this
    // and several other options.
    bool headlessAsked = false;
    // Needed because the speed itself cannot tell: "--speed 1" equals the default, yet still has
    // to be refused without --autoplay or --explore.
    bool speedAsked = false;
};

// Applies one option's value (empty for a switch); false with the reason in error.
using Apply = std::function<bool(const std::string& value, Parse& parse, std::string& error)>;

// One row of the table. With takesValue the argument after the name is consumed and given to
// apply; without it apply gets an empty value.
struct Option {
    const char* name;
    bool takesValue;
    Apply apply;
};

// A switch that stores a fixed value in the chosen member. The value is true unless given: --mute
// passes false, because it turns audio off. The member pointer and value are captured by copy,
// since the entry outlives this call.
Option flag(const char* name, bool PlayerOptions::*field, bool value = true) {
    return {name, false, [field, value](const std::string&, Parse& parse, std::string&) {
                (parse.options.*field) = value;
                return true;
            }};
}

// Takes the value as it comes, without a check, so this kind of option never refuses. When it is
// repeated the last value wins.
Option text(const char* name, std::string PlayerOptions::*field) {
    return {name, true, [field](const std::string& value, Parse& parse, std::string&) {
                parse.options.*field = value;
                return true;
            }};
}

// Accepts exact, case-sensitive matches from a fixed list. The list is copied into the closure,
// where it serves both the test and the refusal text, so the message always names what is really
// accepted. The name is kept as a bare pointer and must therefore be a string literal or live as
// long as the table.
Option choice(const char* name, std::string PlayerOptions::*field, std::vector<const char*> choices) {
    return {name, true, [name, field, choices](const std::string& value, Parse& parse, std::string& error) {
                for (const char* allowed : choices) {
                    if (value == allowed) {
                        parse.options.*field = value;
                        return true;
                    }
                }
                return refuse(name, listed(choices), value, error);
            }};
}

// Built on the first call and shared from then on; findOption hands out pointers into it, which
// stay valid because the table is const and static. A new option needs its row here and, for users
// to learn of it, a line in playerUsage.
const std::vector<Option>& optionTable() {
    static const std::vector<Option> table{
        {"--frame", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             return parseFrame(value, parse.options.frame) ||
                    refuse("--frame", "WIDTHxHEIGHT, each 1.." + std::to_string(kMaxFrameSide), value, error);
         }},
        {"--after", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             return parseNumber(value, 0, kMaxAfter, parse.options.after) ||
                    refuse("--after", "seconds from 0 to 3600", value, error);
         }},
        text("--screenshot", &PlayerOptions::screenshot),
        text("--script", &PlayerOptions::script),
        {"--assets", true,
         [](const std::string& value, Parse& parse, std::string&) {
             // Appends instead of replacing, so a repeated --assets adds roots in the order given.
             parse.options.assetRoots.push_back(value);
             return true;
         }},
        text("--manifest", &PlayerOptions::manifest),
        text("--writable", &PlayerOptions::writablePath),
        choice("--ads", &PlayerOptions::ads, {"normal", "fail", "none"}),
        {"--server", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             // rfind with position 0 can match only at the very start, which makes it a prefix
             // test. The comparison with kLocalServer is by content, since value is a std::string.
             if (value != kLocalServer && value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                 return refuse("--server", "an http:// or https:// address or local", value, error);
             }
             parse.options.server = value;
             return true;
         }},
        text("--tour", &PlayerOptions::tour),
        choice("--lang", &PlayerOptions::tourLanguage, {"en", "ja", "zh", "sh", "all"}),
        choice("--scene", &PlayerOptions::scene, {"game"}),
        {"--headless", false,
         [](const std::string&, Parse& parse, std::string&) {
             parse.headlessAsked = true;
             return true;
         }},
        flag("--gallery", &PlayerOptions::gallery),
        flag("--toolkit", &PlayerOptions::toolkit),
        flag("--board", &PlayerOptions::board),
        flag("--autoplay", &PlayerOptions::autoplay),
        {"--games", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             // Parsed into a local long first, so options.games keeps its earlier value when the
             // count is refused.
             long games = 0;
             if (!parseCount(value, 1, kMaxGames, games)) {
                 return refuse("--games", "a count from 1 to 100000", value, error);
             }
             parse.options.games = static_cast<int>(games);
             return true;
         }},
        {"--speed", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             // Recorded before the value is checked; the rule that uses it runs once the whole
             // command line is read.
             parse.speedAsked = true;
             return parseNumber(value, GameSpeed::kMin, GameSpeed::kMax, parse.options.speed) ||
                    refuse("--speed", "a factor from 0.25 to 16", value, error);
         }},
        flag("--explore", &PlayerOptions::explore),
        {"--seed", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             long seed = 0;
             if (!parseCount(value, 0, kMaxSeed, seed)) {
                 return refuse("--seed", "a number from 0 to " + std::to_string(kMaxSeed), value, error);
             }
             parse.options.seed = static_cast<unsigned>(seed);
             return true;
         }},
        {"--minutes", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             return parseNumber(value, 0, kMaxMinutes, parse.options.minutes) ||
                    refuse("--minutes", "game minutes from 0 to 10000", value, error);
         }},
        {"--replay", true,
         [](const std::string& value, Parse& parse, std::string&) {
             parse.options.replay = value;
             // A replay counts as exploring, so it also makes the player headless and satisfies
             // the checks that --speed and --server local make for --explore.
             parse.options.explore = true;
             return true;
         }},
        {"--resume", true,
         [](const std::string& value, Parse& parse, std::string& error) {
             long line = 0;
             // The upper limit works out at 100,000 * 1000 = 100,000,000 lines, and numbering
             // starts at 1; resume stays 0 when the option is not given.
             if (!parseCount(value, 1, kMaxGames * 1000, line)) {
                 return refuse("--resume", "a line of the step log", value, error);
             }
             parse.options.resume = static_cast<size_t>(line);
             return true;
         }},
        flag("--verbose", &PlayerOptions::verbose),
        flag("--bench", &PlayerOptions::bench),
        flag("--memory-check", &PlayerOptions::memoryCheck),
        flag("--stats", &PlayerOptions::stats),
        flag("--software", &PlayerOptions::softwareRenderer),
        flag("--mute", &PlayerOptions::audio, false),
        flag("--help", &PlayerOptions::help),
        flag("-h", &PlayerOptions::help),
    };
    return table;
}

// An exact match of the whole name: abbreviations and the "--name=value" form are not recognised.
// Null means unknown, which the caller reports.
const Option* findOption(const std::string& name) {
    for (const Option& option : optionTable()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

// The adjacent literals join into one constant text, so the caller has nothing to free. Defaults
// and ranges are typed in by hand and have to follow PlayerOptions and the limits above.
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
           "  --speed X          with --autoplay or --explore: X times the game time per frame, 0.25 to 16 (default "
           "1);\n"
           "                     headless X fixed 1/60 s steps per drawn frame\n"
           "  --explore          headless: seeded random steps through every screen, checking for dead\n"
           "                     ends, lost progress, missing pictures and text out of its area\n"
           "  --seed N           the explorer's (and autoplay's) seed (default 1)\n"
           "  --minutes M        with --explore: game minutes to explore (default 5)\n"
           "  --replay FILE      the steps of an explorer's log again, exactly\n"
           "  --verbose          with --explore: each screen as it comes, and the census at each new game\n"
           "  --tour DIR         headless: every screen the taps reach as a PNG in DIR, and a contact sheet\n"
           "  --lang LANG        the tour's language: en, ja, zh, sh or all (default all)\n"
           "  --bench            frame times headless on the gallery, on 300 animated sprites and over a\n"
           "                     whole game played by the greedy player (on a temporary save); with\n"
           "                     --scene game, only the game\n"
           "  --memory-check     resident memory headless after 1,000 and 10,000 frames (fails on growth)\n"
           "  --mute             no audio device\n"
           "  --stats            frame statistics in the lower-left corner (and, in a release build, missing files)\n"
           "  --software         headless with SDL's software renderer instead of OpenGL\n"
           "  --assets DIR       an extra resource root, searched first (repeatable)\n"
           "  --manifest FILE    the art-pack manifest the gallery checks against\n"
           "  --writable DIR     where screenshots and settings go\n"
           "  --ads MODE         the stand-in's ads: normal, fail (videos fail) or none (none ready)\n"
           "  --server URL       the game's web services at this development server (kobaru-devserver);\n"
           "                     with --explore, local: its own on loopback, which it makes fail by turns\n"
           "keys: the left mouse button is the finger; Escape or Backspace the back key (on the gallery\n"
           "it ends the player); F12 a screenshot; Ctrl+Q or the window's close button ends the player\n";
}

bool parsePlayerOptions(int argc, const char* const* argv, bool displayAvailable, PlayerOptions& options,
                        std::string& error) {
    // Starts from the defaults, so nothing from an earlier use of the same object survives. After
    // a false result the options may be partly filled.
    options = PlayerOptions{};
    Parse parse{options};
    // argv[0] is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const Option* option = findOption(name);
        if (option == nullptr) {
            error = "unknown option " + name;
            return false;
        }
        // Tested before argv[++i] below, which would otherwise read past the last argument.
        if (option->takesValue && i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: in "--script --mute" the script is
        // named "--mute" and the sound stays on. The increment here makes the loop step over the
        // value.
        const std::string value = option->takesValue ? argv[++i] : "";
        if (!option->apply(value, parse, error)) {
            return false;
        }
    }
    // Checked after the loop, so that "--speed 4 --autoplay" and "--autoplay --speed 4" are both
    // accepted.
    if (parse.speedAsked && !options.autoplay && !options.explore) {
        error = "--speed needs --autoplay or --explore";
        return false;
    }
    if (options.server == kLocalServer && !options.explore) {
        error = "--server local needs --explore";
        return false;
    }
    // Worked out last because any of these modes implies headless. Without a display the player
    // falls back to headless rather than failing.
    options.headless = parse.headlessAsked || !options.tour.empty() || options.bench || options.memoryCheck ||
                       options.explore || !displayAvailable;
    return true;
}
