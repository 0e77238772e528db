/*
 * Turns the text of a JSON manifest into an ArtPackPlan: sheets with their frames, loose picture
 * files, sounds and fonts. loadArtPackPlan parses the text and hands it to PlanReader, whose
 * read() goes through the sections in a fixed order, because frames look up the sheets registered
 * before them. Frame entries may be patterns that expand into many pictures, and frames and files
 * share the same routines for size, colour, margin, state and text. The first problem found stores
 * one message and makes each caller return false in turn. The plan is built in a local object and
 * moved to the caller at the end, so a failed load leaves the caller's plan as it was.
 */
#include "artpack/Manifest.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace artpack {

namespace {

// Reserved value for a frame's "sheet" member: it sends the frame to all language sheets at once,
// so no real sheet may have this name.
constexpr const char* kLanguageSheet = "lang";
constexpr const char* kIndexToken = "%02d";
// Largest width or height in pixels. The message in readPicture spells the number out, so change
// both together.
constexpr int kMaxSide = 4096;

// Counts matches that do not overlap, since the search resumes after each hit. The token must not
// be empty, or the search would never advance.
size_t countOf(const std::string& text, const std::string& token) {
    size_t count = 0;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + token.size())) {
        ++count;
    }
    return count;
}

// Replaces the leftmost match and leaves later ones alone; text without the token comes back
// unchanged. readFrameEntry relies on this to fill two equal tokens one after the other.
std::string replaceFirst(const std::string& text, const std::string& token, const std::string& by) {
    const size_t at = text.find(token);
    return at == std::string::npos ? text : text.substr(0, at) + by + text.substr(at + token.size());
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// A relative path that stays inside the pack: no root, no "..", no empty or hidden parts.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a final part is still looked at; after it, start becomes size + 1
    // and the loop ends. For "a/b" the parts are "a" (start 0) and "b" (start 2), then start is 4.
    // An empty part means a doubled slash, and the test for a leading dot covers ".", ".." and
    // hidden names together.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part.front() == '.') {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool isPlainName(const std::string& name) {
    // The lambda takes unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// The words a picture carries when the manifest gives none: "btn_ok_off.png" says "OK".
std::string wordsOfName(std::string name) {
    if (endsWith(name, ".png")) {
        name.resize(name.size() - 4);
    }
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    // At most one prefix is removed, and below at most one suffix.
    for (const char* prefix : {"btn_", "head_ttl_", "ttl_", "txt_", "cheers_"}) {
        if (startsWith(name, prefix)) {
            name = name.substr(std::string(prefix).size());
            break;
        }
    }
    // The longest suffix has to come first: with "_off" ahead of it, "btn_ok_dark_off.png" would
    // give "OK DARK" instead of "OK".
    for (const char* suffix : {"_dark_off", "_off", "_on", "_dark"}) {
        if (endsWith(name, suffix)) {
            name.resize(name.size() - std::string(suffix).size());
            break;
        }
    }
    for (char& c : name) {
        c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// The "_on.png" ending wins over "_dark", so "x_dark_on.png" is On. "_dark" counts anywhere in the
// name, including a folder part of a file path.
PictureState stateOfName(const std::string& name) {
    if (endsWith(name, "_on.png")) {
        return PictureState::On;
    }
    return name.find("_dark") != std::string::npos ? PictureState::Dark : PictureState::Normal;
}

bool parseHexColour(const std::string& text, Rgba& colour) {
    // The length test comes first so that text[0] exists, and the digit test guarantees that
    // std::stoi below can't throw.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        !std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        return false;
    }
    const auto byteAt = [&](size_t at) {
        return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
    };
    // Six digits mean fully opaque: "#FF8000" gives 255, 128, 0 with alpha 255, while "#FF800080"
    // takes alpha 128 from the last pair.
    colour = {byteAt(1), byteAt(3), byteAt(5), text.size() == 9 ? byteAt(7) : uint8_t{255}};
    return true;
}

// Substitutes the index for the one "%02d" or "%d" a text may hold; any other '%' is refused.
bool formatText(const std::string& pattern, int index, std::string& text) {
    const size_t percents = std::count(pattern.begin(), pattern.end(), '%');
    const size_t padded = countOf(pattern, kIndexToken);
    // "%02d" does not contain "%d", so the two counts never cover the same placeholder.
    const size_t plain = countOf(pattern, "%d");
    if (percents == 0) {
        text = pattern;
        return true;
    }
    // A negative index is refused here but not above, so text without a placeholder works for
    // pictures that have no index. Index 7 turns "No. %02d" into "No. 07" and "No. %d" into "No.
    // 7"; "100%" and "%%" fail.
    if (percents != 1 || (padded + plain) != 1 || index < 0) {
        return false;
    }
    text = padded == 1 ? replaceFirst(pattern, kIndexToken, twoDigitText(index))
                       : replaceFirst(pattern, "%d", std::to_string(index));
    return true;
}

// Character-map labels cut the image into equal cells, one per character.
bool isCharacterMap(const Picture& picture) {
    const std::string& characters = picture.text;
    // The empty test must stay first, as it guards the division. Ten characters fit a width of 200
    // with cells of 20 pixels; eleven leave a remainder of 2 and are refused. A space is refused
    // too, because characters must lie above ' ' and below 127.
    return !characters.empty() && picture.width % static_cast<int>(characters.size()) == 0 &&
           std::all_of(characters.begin(), characters.end(), [](char c) { return c > ' ' && c < 127; });
}

// Fills the plan it is given as it goes, so after a failure that plan is half built and should be
// dropped. It holds references to the food table, the plan and the error text, which must all
// outlive it.
class PlanReader {
public:
    PlanReader(const FoodTable& foods, ArtPackPlan& plan, std::string& error)
        : foods_(foods), plan_(plan), error_(error) {}

    bool read(const rapidjson::Document& document) {
        if (!document.IsObject()) {
            return fail("the manifest is not a JSON object");
        }
        std::string folder = stringMember(document, "sheetFolder");
        // One trailing slash is tolerated and put back below, so "art" and "art/" both give
        // "art/". A missing folder becomes an empty string, which the path check refuses.
        if (!folder.empty() && folder.back() == '/') {
            folder.pop_back();
        }
        if (!isSafeRelativePath(folder)) {
            return fail("sheetFolder must be a relative path inside the pack");
        }
        plan_.sheetFolder = folder + "/";
        // Both sheet lists must be read before the frames, which resolve names through
        // sheetIndex_. The && chain stops at the first failure, so its message is not overwritten
        // by a later one.
        return readSheetNames(document, "sheets", false) && readSheetNames(document, "langSheets", true) &&
               readFrames(document) && readFiles(document) && readSounds(document) && readFonts(document);
    }

private:
    // Returns false so that callers can store the message and leave in a single return statement.
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // The value passed in must be a JSON object, as FindMember requires; callers check that first.
    // The pointer refers into the document and is good while that lives.
    static const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
        const auto found = object.FindMember(name);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }

    // A missing member and one of the wrong type both read as "". Callers that require the member
    // test for empty; for optional ones, such as "use", a wrong type passes as if it were absent.
    static std::string stringMember(const rapidjson::Value& object, const char* name) {
        const rapidjson::Value* value = member(object, name);
        return value != nullptr && value->IsString() ? value->GetString() : "";
    }

    const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* name) {
        const rapidjson::Value* value = member(object, name);
        if (value == nullptr || !value->IsArray()) {
            fail(std::string("the manifest needs the array \"") + name + "\"");
            return nullptr;
        }
        return value;
    }

    bool readSheetNames(const rapidjson::Value& document, const char* name, bool language) {
        const rapidjson::Value* names = arrayMember(document, name);
        if (names == nullptr) {
            return false;
        }
        for (const rapidjson::Value& value : names->GetArray()) {
            // sheetIndex_ is shared by both lists, so a name can't be both a fixed sheet and a
            // language sheet.
            if (!value.IsString() || !isPlainName(value.GetString()) || sheetIndex_.count(value.GetString()) != 0 ||
                value.GetString() == std::string(kLanguageSheet)) {
                return fail(std::string(name) + " must hold distinct plain names (letters, digits, _ and -)");
            }
            // The index is taken before the push, so it is the position the new sheet is about to
            // get.
            sheetIndex_[value.GetString()] = plan_.sheets.size();
            plan_.sheets.push_back({value.GetString(), language, {}});
        }
        return true;
    }

    // The members every picture shares; `where` names the entry in messages.
    bool readPicture(const rapidjson::Value& entry, const std::string& where, Picture& picture) {
        const rapidjson::Value* size = member(entry, "size");
        if (size == nullptr || !size->IsArray() || size->Size() != 2 || !(*size)[0].IsInt() || !(*size)[1].IsInt() ||
            (*size)[0].GetInt() < 1 || (*size)[1].GetInt() < 1 || (*size)[0].GetInt() > kMaxSide ||
            (*size)[1].GetInt() > kMaxSide) {
            return fail(where + ": size must be [width, height] from 1 to 4096");
        }
        picture.width = (*size)[0].GetInt();
        picture.height = (*size)[1].GetInt();
        picture.kind = stringMember(entry, "kind");
        if (!isKnownKind(picture.kind)) {
            return fail(where + ": unknown kind \"" + picture.kind + "\"");
        }
        if (const rapidjson::Value* colour = member(entry, "color")) {
            Rgba parsed;
            if (!colour->IsString() || !parseHexColour(colour->GetString(), parsed)) {
                return fail(where + ": color must be #RRGGBB or #RRGGBBAA");
            }
            picture.colour = parsed;
        }
        picture.part = stringMember(entry, "part");
        // An explicit index replaces the one from a pattern. As this runs before textOf,
        // placeholders in texts use the replaced value.
        if (const rapidjson::Value* index = member(entry, "index")) {
            if (!index->IsInt() || index->GetInt() < 0) {
                return fail(where + ": index must be a whole number of at least 0");
            }
            picture.index = index->GetInt();
        }
        if (const rapidjson::Value* margin = member(entry, "margin")) {
            bool valid = margin->IsArray() && margin->Size() == 4;
            // Stops at the first bad element, so the sums below are formed from four checked
            // values.
            for (rapidjson::SizeType i = 0; valid && i < 4; ++i) {
                valid = (*margin)[i].IsInt() && (*margin)[i].GetInt() >= 0;
                picture.margin[i] = valid ? (*margin)[i].GetInt() : 0;
            }
            // At least one pixel must remain in each direction: with a width of 100, left 40 and
            // right 59 pass, while 40 and 60 are refused.
            if (!valid || picture.margin[0] + picture.margin[2] >= picture.width ||
                picture.margin[1] + picture.margin[3] >= picture.height) {
                return fail(where + ": margin must be [left, top, right, bottom], leaving some of the size");
            }
        }
        const std::string state = stringMember(entry, "state");
        if (state.empty()) {
            // Without a "state" member the name decides, so "btn_ok_on.png" is On without further
            // mention.
            picture.state = stateOfName(picture.name);
        } else if (state == "normal" || state == "on" || state == "dark") {
            picture.state = state == "on"     ? PictureState::On
                            : state == "dark" ? PictureState::Dark
                                              : PictureState::Normal;
        } else {
            return fail(where + ": state must be normal, on or dark");
        }
        return true;
    }

    // Chooses the text in the order "texts", "text", words from the name, then fills in the index.
    // `position` is the offset from the pattern's first index, not the index itself: with "first"
    // 5, index 7 reads texts[2]. textGiven is set here just when the manifest supplied the words.
    bool textOf(const rapidjson::Value& entry, const std::string& where, int position, Picture& picture) {
        const rapidjson::Value* texts = member(entry, "texts");
        const rapidjson::Value* text = member(entry, "text");
        std::string pattern = wordsOfName(picture.name);
        if (texts != nullptr) {
            if (!texts->IsArray() || position < 0 || static_cast<size_t>(position) >= texts->Size() ||
                !(*texts)[position].IsString()) {
                return fail(where + ": texts must hold one text per index");
            }
            pattern = (*texts)[position].GetString();
            picture.textGiven = true;
        } else if (text != nullptr) {
            if (!text->IsString()) {
                return fail(where + ": text must be a string");
            }
            pattern = text->GetString();
            picture.textGiven = true;
        }
        if (!formatText(pattern, picture.index, picture.text)) {
            return fail(where + ": a text may only hold one %02d or %d, for the index");
        }
        if (const rapidjson::Value* byLanguage = member(entry, "textByLanguage")) {
            if (!byLanguage->IsObject()) {
                return fail(where + ": textByLanguage maps language sheet tags to texts");
            }
            // These texts are added beside picture.text, not in place of it, and go through the
            // same placeholder rules with the same index.
            for (const auto& language : byLanguage->GetObject()) {
                // One text, or one per index like "texts".
                const rapidjson::Value* words = &language.value;
                if (words->IsArray()) {
                    // An array that is too short yields null, which the check below reports
                    // instead of reading past the end.
                    words =
                        position >= 0 && static_cast<size_t>(position) < words->Size() ? &(*words)[position] : nullptr;
                }
                std::string text;
                if (words == nullptr || !words->IsString() || !formatText(words->GetString(), picture.index, text)) {
                    return fail(where + ": textByLanguage maps language sheet tags to a text or one text per index");
                }
                picture.languageTexts[language.name.GetString()] = text;
            }
        }
        // Has to follow formatText, since the characters are counted in the finished text and not
        // in the pattern.
        if (picture.kind == "digits" && !isCharacterMap(picture)) {
            return fail(where + ": a character map needs printable ASCII characters and a width they divide");
        }
        return true;
    }

    // Frame names are unique across all sheets, not per sheet. emplace leaves an existing entry
    // alone, so on a clash `found` still tells which kind of sheet took the name first, and that
    // selects the message.
    bool claimName(const std::string& name, bool language, const std::string& where) {
        const auto [found, added] = frameNames_.emplace(name, language);
        if (added) {
            return true;
        }
        return fail(where + (found->second != language ? ": a frame can not be in a language sheet and a fixed sheet"
                                                       : ": the frame is listed twice"));
    }

    // `picture` comes with its name and, for patterns, its index and frame; being a copy, it can
    // be completed here. A null fixedSheet means the frame belongs in the language sheets.
    bool addFrame(const rapidjson::Value& entry, Picture picture, size_t position, Sheet* fixedSheet) {
        const std::string where = "frame " + picture.name;
        // The order matters: readPicture settles kind and index, textOf uses both, and the name is
        // claimed once the entry has proved valid.
        if (!readPicture(entry, where, picture) || !textOf(entry, where, static_cast<int>(position), picture) ||
            !claimName(picture.name, fixedSheet == nullptr, where)) {
            return false;
        }
        if (picture.kind == "food" || picture.kind == "food_icon") {
            // Checked after readPicture, so it applies to the final index, whether that came from
            // the pattern or from "index". It also keeps the table lookup below in range.
            if (picture.index < 0 || picture.index >= FoodTable::kFoodCount) {
                return fail(where + ": a food picture needs a food index from 0 to 32");
            }
            picture.food = foods_.food(picture.index);
        }
        if (fixedSheet != nullptr) {
            fixedSheet->frames.push_back(picture);
            return true;
        }
        // Each language sheet gets its own copy, with the texts for all languages still attached.
        for (Sheet& sheet : plan_.sheets) {
            if (sheet.isLanguageSheet) {
                sheet.frames.push_back(picture);
            }
        }
        return true;
    }

    bool readFrames(const rapidjson::Value& document) {
        const rapidjson::Value* frames = arrayMember(document, "frames");
        if (frames == nullptr) {
            return false;
        }
        for (const rapidjson::Value& entry : frames->GetArray()) {
            // Must come before the stringMember calls, which need an object.
            if (!entry.IsObject()) {
                return fail("every frame must be an object");
            }
            const std::string name = stringMember(entry, "name");
            const std::string sheetName = stringMember(entry, "sheet");
            if (!endsWith(name, ".png") || name.find('/') != std::string::npos) {
                return fail("frame \"" + name + "\": a frame name is a file name ending in .png");
            }
            Sheet* sheet = nullptr;
            if (sheetName != kLanguageSheet) {
                const auto found = sheetIndex_.find(sheetName);
                // A language sheet can't be addressed by its own name; its frames have to come
                // through the reserved name, which keeps all language sheets filled with the same
                // frames.
                if (found == sheetIndex_.end() || plan_.sheets[found->second].isLanguageSheet) {
                    return fail("frame " + name + ": unknown sheet \"" + sheetName + "\"");
                }
                // The pointer stays good because no sheet is added once the frames are being read.
                sheet = &plan_.sheets[found->second];
            }
            if (!readFrameEntry(entry, name, sheet)) {
                return false;
            }
        }
        return true;
    }

    bool readFrameEntry(const rapidjson::Value& entry, const std::string& name, Sheet* sheet) {
        const size_t tokens = countOf(name, kIndexToken);
        // Equal counts mean that each '%' starts a "%02d", so "%d" or a stray percent sign in a
        // name is refused.
        if (static_cast<size_t>(std::count(name.begin(), name.end(), '%')) != tokens || tokens > 2) {
            return fail("frame " + name + ": a name may only hold %02d, once or (for food animations) twice");
        }
        if (tokens == 0) {
            Picture picture;
            picture.name = name;
            // A plain name is a single picture at position 0, so a "texts" array would supply its
            // first element.
            return addFrame(entry, picture, 0, sheet);
        }
        const rapidjson::Value* first = member(entry, "first");
        const rapidjson::Value* last = member(entry, "last");
        // The limit of 99 keeps each index at two digits. "x_%02d.png" with first 3 and last 5
        // gives x_03.png, x_04.png and x_05.png at positions 0, 1 and 2.
        if (first == nullptr || last == nullptr || !first->IsInt() || !last->IsInt() || first->GetInt() < 0 ||
            last->GetInt() < first->GetInt() || last->GetInt() > 99) {
            return fail("frame " + name + ": a pattern needs first <= last, both from 0 to 99");
        }
        const bool animation = tokens == 2;
        // The second token and "frames": "imageCount" must appear together; either one without the
        // other is an error.
        if (animation != (stringMember(entry, "frames") == "imageCount")) {
            return fail("frame " + name +
                        ": a second %02d is the animation frame and needs \"frames\": \"imageCount\"");
        }
        for (int index = first->GetInt(); index <= last->GetInt(); ++index) {
            const std::string indexed = replaceFirst(name, kIndexToken, twoDigitText(index));
            // The index is compared with the table size before the lookup, and 0 marks an index
            // beyond the table. An animation has one picture more than imageCount: a count of 4
            // gives frames 00 to 04.
            const int frameCount =
                animation ? (index < FoodTable::kFoodCount ? foods_.food(index).imageCount + 1 : 0) : 1;
            if (animation && frameCount == 0) {
                return fail("frame " + name + ": a food index runs from 0 to 32");
            }
            for (int frame = 0; frame < frameCount; ++frame) {
                Picture picture;
                // The first token is already filled by now, so this replaces the second:
                // "food_%02d_%02d.png" with index 7 and frame 2 becomes "food_07_%02d.png", then
                // "food_07_02.png".
                picture.name = animation ? replaceFirst(indexed, kIndexToken, twoDigitText(frame)) : indexed;
                picture.index = index;
                // -1 marks a picture that is not part of an animation.
                picture.frame = animation ? frame : -1;
                // All animation frames of one index share a position, and so the same element of
                // "texts".
                if (!addFrame(entry, picture, static_cast<size_t>(index - first->GetInt()), sheet)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool readFiles(const rapidjson::Value& document) {
        const rapidjson::Value* files = arrayMember(document, "files");
        if (files == nullptr) {
            return false;
        }
        // Kept apart from frameNames_, so a loose file may have the same name as a frame.
        std::set<std::string> paths;
        for (const rapidjson::Value& entry : files->GetArray()) {
            Picture picture;
            // An entry that is not an object gets an empty name and fails the next check, before
            // anything reads its members.
            picture.name = entry.IsObject() ? stringMember(entry, "path") : "";
            const std::string where = "file " + picture.name;
            if (!endsWith(picture.name, ".png") || !isSafeRelativePath(picture.name)) {
                return fail(where + ": a file needs a relative .png path inside the pack");
            }
            if (!paths.insert(picture.name).second) {
                return fail(where + ": the file is listed twice");
            }
            if (!readPicture(entry, where, picture) || !textOf(entry, where, 0, picture)) {
                return false;
            }
            plan_.files.push_back(picture);
        }
        return true;
    }

    bool readSounds(const rapidjson::Value& document) {
        const rapidjson::Value* sounds = arrayMember(document, "sounds");
        if (sounds == nullptr) {
            return false;
        }
        std::set<std::string> paths;
        for (const rapidjson::Value& entry : sounds->GetArray()) {
            Sound sound;
            sound.path = entry.IsObject() ? stringMember(entry, "path") : "";
            const std::string where = "sound " + sound.path;
            // The path is checked before it is inserted, and a failed insert means a duplicate. An
            // entry that is not an object stops here as well, through its empty path.
            if (!isSafeRelativePath(sound.path) || !paths.insert(sound.path).second) {
                return fail(where + ": a sound needs its own relative path inside the pack");
            }
            sound.list = stringMember(entry, "list");
            sound.use = stringMember(entry, "use");
            sound.wave = stringMember(entry, "wave");
            if (sound.list.empty() || (sound.wave != "sine" && sound.wave != "square" && sound.wave != "triangle")) {
                return fail(where + ": a sound needs its list and a wave of sine, square or triangle");
            }
            const rapidjson::Value* beat = member(entry, "beat");
            const rapidjson::Value* notes = member(entry, "notes");
            // Both ends of the beat range are allowed. The note count is limited here, so the loop
            // below has at least one note to add and at most 64.
            if (beat == nullptr || !beat->IsNumber() || beat->GetDouble() < 0.01 || beat->GetDouble() > 2.0 ||
                notes == nullptr || !notes->IsArray() || notes->Empty() || notes->Size() > 64) {
                return fail(where + ": a sound needs a beat from 0.01 to 2 seconds and 1 to 64 notes");
            }
            sound.beat = beat->GetDouble();
            for (const rapidjson::Value& note : notes->GetArray()) {
                if (!note.IsInt() || note.GetInt() < 0 || note.GetInt() > 127) {
                    return fail(where + ": notes are MIDI note numbers from 0 (a rest) to 127");
                }
                sound.notes.push_back(note.GetInt());
            }
            plan_.sounds.push_back(sound);
        }
        return true;
    }

    bool readFonts(const rapidjson::Value& document) {
        const rapidjson::Value* fonts = arrayMember(document, "fonts");
        if (fonts == nullptr) {
            return false;
        }
        for (const rapidjson::Value& entry : fonts->GetArray()) {
            Font font;
            font.name = entry.IsObject() ? stringMember(entry, "name") : "";
            font.use = entry.IsObject() ? stringMember(entry, "use") : "";
            font.standIn = entry.IsObject() ? stringMember(entry, "standIn") : "";
            // "use" may be missing, the other two may not. This also rejects entries that are not
            // objects before member() is called on them.
            if (font.name.empty() || font.standIn.empty()) {
                return fail("every font needs a name and a standIn family");
            }
            const rapidjson::Value* byLanguage = member(entry, "standInByLanguage");
            if (byLanguage != nullptr) {
                if (!byLanguage->IsObject()) {
                    return fail("font " + font.name + ": standInByLanguage maps language tags to families");
                }
                for (const auto& language : byLanguage->GetObject()) {
                    if (!language.value.IsString() || language.value.GetStringLength() == 0) {
                        return fail("font " + font.name + ": standInByLanguage maps language tags to families");
                    }
                    font.languageStandIns[language.name.GetString()] = language.value.GetString();
                }
            }
            plan_.fonts.push_back(font);
        }
        return true;
    }

    const FoodTable& foods_;
    ArtPackPlan& plan_;
    std::string& error_;
    // Positions in plan_.sheets rather than pointers, because the list is still growing while
    // names are registered.
    std::map<std::string, size_t> sheetIndex_;
    std::map<std::string, bool> frameNames_; // name -> is in the language sheets
};

} // namespace

std::string twoDigitText(int value) {
    // Pads 0 to 9 and leaves other values as they are: 7 gives "07", 42 gives "42", 100 gives
    // "100" and -1 gives "-1".
    return value >= 0 && value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Returns true and replaces `plan` on success; on failure it returns false with the reason in
// `error`. `error` is not cleared on success, so go by the return value.
bool loadArtPackPlan(const std::string& manifestText, const FoodTable& foods, ArtPackPlan& plan, std::string& error) {
    rapidjson::Document document;
    document.Parse(manifestText.c_str(), manifestText.size());
    if (document.HasParseError()) {
        error = "the manifest is not valid JSON (at byte " + std::to_string(document.GetErrorOffset()) + ")";
        return false;
    }
    // PlanReader writes into this local plan, so sections read before an error never reach the
    // caller.
    ArtPackPlan read;
    if (!PlanReader(foods, read, error).read(document)) {
        return false;
    }
    plan = std::move(read);
    return true;
}

} // namespace artpack
