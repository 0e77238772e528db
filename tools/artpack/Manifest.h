#pragma once

#include "artpack/Canvas.h"
#include "artpack/FoodTable.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artpack {

enum class PictureState { Normal, On, Dark };

// One concrete picture to draw: a sprite frame of a sheet or a loose image file.
struct Picture {
    std::string name; // the frame name, or the file's path inside the pack
    int width = 0;
    int height = 0;
    std::string kind;
    std::string text;
    bool textGiven = false; // the manifest gave the words; otherwise they come from the name
    // Language sheet tag ("ja", "zh", "sh") -> the words in that sheet, where they differ from `text`.
    std::map<std::string, std::string> languageTexts;
    std::optional<Rgba> colour;
    PictureState state = PictureState::Normal;
    std::string part;
    int index = -1; // from the pattern or the "index" member; -1 when there is none
    int frame = -1; // animation frame of a food picture; -1 for every other picture
    FoodInfo food;  // the food of `index` for food pictures
    // Clear pixels left, top, right and bottom inside the size; the picture is drawn in the rest.
    int margin[4] = {0, 0, 0, 0};
};

struct Sheet {
    std::string name;
    bool isLanguageSheet = false;
    std::vector<Picture> frames;
};

struct Sound {
    std::string path;
    std::string list;
    std::string use;
    std::string wave;
    double beat = 0.1;
    std::vector<int> notes;
};

struct Font {
    std::string name;
    std::string use;
    std::string standIn;
    // Language tag -> the family that stands in while the texts are in that language.
    std::map<std::string, std::string> languageStandIns;
};

// The manifest with every pattern expanded: what the pack holds, in manifest order.
struct ArtPackPlan {
    std::string sheetFolder;
    std::vector<Sheet> sheets; // the fixed sheets, then the language sheets
    std::vector<Picture> files;
    std::vector<Sound> sounds;
    std::vector<Font> fonts;
};

// Reads and checks the manifest text (format described at the top of the manifest). Fails, with
// the first problem in `error`, on an unknown kind or sheet, a bad size, colour, text or path, a
// name given twice, a frame in a language sheet and a fixed sheet at once, or a bad sound.
bool loadArtPackPlan(const std::string& manifestText, const FoodTable& foods, ArtPackPlan& plan, std::string& error);

// A number as "%02d" spells it: 7 is "07".
std::string twoDigitText(int value);

// The kinds of picture the painters know.
bool isKnownKind(const std::string& kind);

} // namespace artpack
