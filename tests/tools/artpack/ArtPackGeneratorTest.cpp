// The generator's own rules: how it reads a manifest and the game data, how it packs a sheet, and
// that it writes the same bytes for the same manifest.
#include "tools/artpack/ArtPackTestSupport.h"

#include "artpack/ArtPackWriter.h"
#include "artpack/ShelfPacker.h"
#include "artpack/ToneWriter.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A manifest of one fixed sheet, the language sheets and the given frame entries (JSON objects).
std::string manifestWith(const std::string& frames, const std::string& files = "") {
    // Both arguments are spliced into the JSON text as they stand, so several entries must bring
    // their own commas and an empty string leaves an empty list. An entry whose sheet is "lang"
    // goes to both language sheets, one whose sheet is "ui" to the fixed one. In the sound's notes
    // the 0 is a rest.
    return R"({"sheetFolder": "artworks/Game/plist/", "sheets": ["ui"], "langSheets": ["lang_ja", "lang_zh"],
              "frames": [)" +
           frames + R"(], "files": [)" + files + R"(],
              "sounds": [{"path": "sounds/a.mp3", "list": "SOUND_SFX_LIST", "wave": "sine", "beat": 0.05, "notes": [60, 0, 72]}],
              "fonts": [{"name": "fonts/a.ttf", "standIn": "DejaVu Sans"}]})";
}

// Without a food table the loader gets a default-constructed one, which suits the tests that do
// not look at how many frames a food has. On failure the reason is left in error, and the tests
// match parts of it.
bool load(const std::string& manifest, artpack::ArtPackPlan& plan, std::string& error,
          const artpack::FoodTable& foods = artpack::FoodTable()) {
    return artpack::loadArtPackPlan(manifest, foods, plan, error);
}

// Owns one fresh directory for the length of a scope and deletes it with its contents at the end.
// Keep it as a named local: a copy would hold the same path and delete the directory when the copy
// ends.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        // mkdtemp replaces the six X characters inside the buffer it is given, so the pattern has
        // to be a writable string, and that same string is the directory's name afterwards. If the
        // call fails, path_ stays empty.
        std::string pattern = (fs::temp_directory_path() / "kobaru-artpack-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~TemporaryDirectory() {
        // The overload with an error code reports failure through it instead of throwing a
        // filesystem error, which must not leave a destructor.
        std::error_code code;
        fs::remove_all(path_, code);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Maps each regular file's path to its whole contents. The paths are relative to root, so the maps
// of two different directories are equal exactly when they hold the same file names with the same
// bytes; directories themselves leave no entry.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).string()] = artpack_test::readText(entry.path());
        }
    }
    return files;
}

} // namespace

TEST(ArtPackGenerator, RefusesManifestsThatWouldBreakThePack) {
    // One refusal: the entries to put in the manifest and a piece of the message they must cause.
    // Checking the piece as well as the refusal keeps a case from passing because the loader
    // stumbled over something else.
    struct Case {
        const char* frames;
        const char* files;
        const char* error;
    };
    // The cases spoil one thing at a time in an otherwise valid manifest. Some turn on numbers:
    // the margin [5, 0, 5, 0] on a 10 x 10 picture has two fives that add up to a whole side, and
    // the zh list with one word faces two indices, 0 and 1.
    const Case cases[] = {
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "sparkle"})", "", "unknown kind"},
        {R"({"name": "a.png", "size": [0, 10], "sheet": "ui", "kind": "panel"})", "", "size"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "nowhere", "kind": "panel"})", "", "unknown sheet"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel"},
            {"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel"})",
         "", "listed twice"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel"},
            {"name": "a.png", "size": [10, 10], "sheet": "lang", "kind": "title"})",
         "", "language sheet and a fixed sheet"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "title", "text": "%s"})", "", "text"},
        {R"({"name": "a_%02d.png", "size": [10, 10], "sheet": "ui", "kind": "title"})", "", "first <= last"},
        {R"({"name": "a_%d.png", "first": 0, "last": 1, "size": [10, 10], "sheet": "ui", "kind": "title"})", "",
         "%02d"},
        {R"({"name": "food_%02d_%02d.png", "first": 0, "last": 1, "size": [10, 10], "sheet": "ui", "kind": "food"})",
         "", "imageCount"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel", "color": "red"})", "", "color"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel", "margin": [5, 0, 5, 0]})", "",
         "margin"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel", "margin": [1, -1, 0, 0]})", "",
         "margin"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "ui", "kind": "panel", "margin": [1, 1]})", "", "margin"},
        {R"({"name": "a.png", "size": [10, 10], "sheet": "lang", "kind": "title", "textByLanguage": ["A"]})", "",
         "textByLanguage"},
        {R"({"name": "a_%02d.png", "first": 0, "last": 1, "size": [10, 10], "sheet": "lang", "kind": "title",
            "textByLanguage": {"zh": ["A"]}})",
         "", "one text per index"},
        {"", R"({"path": "digits.png", "size": [90, 20], "kind": "digits", "text": "0123"})", "character map"},
        {"", R"({"path": "../outside.png", "size": [1, 1], "kind": "solid"})", "inside the pack"},
        {"", R"({"path": "/tmp/outside.png", "size": [1, 1], "kind": "solid"})", "inside the pack"},
    };
    for (const Case& c : cases) {
        artpack::ArtPackPlan plan;
        std::string error;
        EXPECT_FALSE(load(manifestWith(c.frames, c.files), plan, error)) << c.frames << c.files;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    // Two manifests that fail as a whole, before any frame matters: text that is not JSON, and a
    // sheet folder that climbs out of the pack. Only the refusal is checked here, not the wording.
    artpack::ArtPackPlan plan;
    std::string error;
    EXPECT_FALSE(load("{not json", plan, error));
    EXPECT_FALSE(load(R"({"sheetFolder": "../up", "sheets": [], "langSheets": []})", plan, error));
}

TEST(ArtPackGenerator, ExpandsPatternsAndReadsTheWordsAndStateFromTheName) {
    artpack::ArtPackPlan plan;
    std::string error;
    ASSERT_TRUE(load(manifestWith(R"(
        {"name": "btn_ok_off.png", "size": [200, 80], "sheet": "lang", "kind": "button"},
        {"name": "btn_shop_closs_on.png", "size": [90, 60], "sheet": "ui", "kind": "button"},
        {"name": "ttl_food_dark_%02d.png", "first": 8, "last": 10, "size": [240, 60], "sheet": "ui", "kind": "title",
         "text": "FOOD %02d"},
        {"name": "txt_loading_%02d.png", "first": 0, "last": 1, "size": [300, 60], "sheet": "ui", "kind": "caption",
         "texts": ["LOADING", "LOADING."]},
        {"name": "txt_box_%02d.png", "first": 2, "last": 3, "size": [300, 60], "sheet": "lang", "kind": "caption",
         "text": "BOX %02d", "textByLanguage": {"zh": "便當盒 %02d", "sh": ["便当盒二", "便当盒三"]}})"),
                     plan, error))
        << error;
    // One fixed sheet and two language sheets, in manifest order with the fixed one first: index 0
    // is ui, 1 is lang_ja and 2 is lang_zh. The checks below rely on these positions.
    ASSERT_EQ(plan.sheets.size(), 3u);
    EXPECT_EQ(plan.sheets[1].name, "lang_ja");
    // The lang entries expand to three frames: btn_ok_off, then txt_box for the indices 2 and 3.
    ASSERT_EQ(plan.sheets[1].frames.size(), 3u);
    EXPECT_EQ(plan.sheets[2].frames[0].name, "btn_ok_off.png");
    // The entry gives no text, so the words come from the file name: btn_ and _off fall away and
    // the rest is put in capitals.
    EXPECT_EQ(plan.sheets[2].frames[0].text, "OK");
    const artpack::Picture& box = plan.sheets[2].frames[2];
    EXPECT_EQ(box.text, "BOX 03");
    // A language's text may be a pattern or a list. The zh pattern is filled with the index
    // itself, 3, giving 03; the sh list is read by position, 3 - 2 = 1, giving its second word.
    // The picture carries both languages although it lies on the lang_zh sheet.
    EXPECT_EQ(box.languageTexts, (std::map<std::string, std::string>{{"zh", "便當盒 03"}, {"sh", "便当盒三"}}));
    const std::vector<artpack::Picture>& fixed = plan.sheets[0].frames;
    // One shop button, three titles for 8 to 10 with the last index included, and two captions: 1
    // + 3 + 2 = 6, in the order of the entries.
    ASSERT_EQ(fixed.size(), 6u);
    EXPECT_EQ(fixed[0].text, "SHOP CLOSS");
    EXPECT_EQ(fixed[0].state, artpack::PictureState::On);
    EXPECT_EQ(fixed[1].name, "ttl_food_dark_08.png");
    EXPECT_EQ(fixed[1].text, "FOOD 08");
    // The state is found although "dark" is followed by the number in the name, and the given text
    // is used in place of words from the name.
    EXPECT_EQ(fixed[1].state, artpack::PictureState::Dark);
    EXPECT_EQ(fixed[3].name, "ttl_food_dark_10.png");
    EXPECT_EQ(fixed[5].text, "LOADING.");
}

TEST(ArtPackGenerator, FoodAnimationsFollowTheGameDataAndFallBackToFourFrames) {
    // Builds 33 entries of the form [index, level, image count, [], 0]. Levels run from 1 to 11
    // and start again, so entry 12 has 12 % 11 + 1 = 2. Entry 1 has an image count of 0 and the
    // others have 2, which lets one table show both the usual and the smallest animation.
    std::string pieces;
    for (int i = 0; i < 33; ++i) {
        pieces += std::string(i ? "," : "") + "[" + std::to_string(i) + "," + std::to_string(i % 11 + 1) + "," +
                  (i == 1 ? "0" : "2") + ",[],0]";
    }
    artpack::FoodTable foods;
    std::string error;
    ASSERT_TRUE(artpack::FoodTable::fromGameDataText(R"({"PIECE_DATA": [)" + pieces + "]}", foods, error)) << error;
    EXPECT_TRUE(foods.fromGameData());
    artpack::ArtPackPlan plan;
    ASSERT_TRUE(load(manifestWith(R"({"name": "food_%02d_%02d.png", "first": 0, "last": 1, "frames": "imageCount",
                                      "size": [120, 120], "sheet": "ui", "kind": "food"})"),
                     plan, error, foods))
        << error;
    std::vector<std::string> names;
    for (const artpack::Picture& frame : plan.sheets[0].frames) {
        names.push_back(frame.name);
    }
    // An image count is the highest frame number, not the number of frames: food 0 with a count of
    // 2 gets frames 00, 01 and 02, and food 1 with a count of 0 still gets frame 00.
    EXPECT_EQ(names,
              (std::vector<std::string>{"food_00_00.png", "food_00_01.png", "food_00_02.png", "food_01_00.png"}));

    // A file that cannot be read gives a usable table rather than an error. Its image count of 4
    // stands for the frames 00 to 04, and its levels follow the same cycle: 10 % 11 + 1 = 11, then
    // 11 % 11 + 1 = 1.
    const artpack::FoodTable fallback = artpack::FoodTable::fromGameDataFile("/nonexistent/game_data.json");
    EXPECT_FALSE(fallback.fromGameData());
    EXPECT_EQ(fallback.food(32).imageCount, 4);
    EXPECT_EQ(fallback.food(10).level, 11);
    EXPECT_EQ(fallback.food(11).level, 1);

    // Swaps the first entry for one with an image count of 150 and keeps the other 32. The first
    // "],[" is where entry 0 ends, since its inner [] is followed by a comma and a 0; one
    // character further starts the rest with its comma.
    const std::string tooManyFrames =
        R"({"PIECE_DATA": [[0,1,150,[],0])" + pieces.substr(pieces.find("],[") + 1) + "]}";
    // Three ways to be unusable: the root is not an object, there is one entry instead of 33, or
    // an image count is too large.
    const std::string unusable[] = {"[]", R"({"PIECE_DATA": [[0, 1, 4, [], 0]]})", tooManyFrames};
    for (const std::string& text : unusable) {
        artpack::FoodTable table;
        EXPECT_FALSE(artpack::FoodTable::fromGameDataText(text, table, error)) << text;
        EXPECT_FALSE(table.fromGameData());
    }
}

// Rows, and columns whose wide pictures stand turned: apart by the padding, inside their part, and
// no part past the side (more pictures than one part holds).
TEST(ArtPackGenerator, PackersKeepFramesApartAndInsidePartsNoLargerThanTheSide) {
    std::vector<artpack::PackedRect> sizes;
    // Gives widths from 10 to 309 and heights from 5 to 204 in a scattered but repeatable order;
    // picture 1, for example, is 47 x 58. No random numbers are used, so a failure comes back on
    // the next run.
    for (int i = 0; i < 60; ++i) {
        sizes.push_back({0, 0, 10 + (i * 37) % 300, 5 + (i * 53) % 200});
    }
    sizes.push_back({0, 0, 508, 30}); // exactly the side with its padding
    constexpr int kSide = 512;
    // Both packers face the same sizes and the same rules. In the columns run the 508 x 30 picture
    // is turned, so its long side must fit the height of a part instead of the width.
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        const artpack::PackedSheet sheet =
            columns ? artpack::packColumnsTurningWide(sizes, kSide, 2) : artpack::packShelves(sizes, kSide, 2);
        ASSERT_EQ(sheet.rects.size(), sizes.size());
        EXPECT_GT(sheet.parts.size(), 2u);
        for (const artpack::PartSize& part : sheet.parts) {
            EXPECT_TRUE(part.width <= kSide && part.height <= kSide) << part.width << " x " << part.height;
        }
        std::vector<artpack::PackedRect> footprints;
        for (size_t i = 0; i < sheet.rects.size(); ++i) {
            const artpack::PackedRect& placed = sheet.rects[i];
            // The rectangles come back in the order of the sizes, and width and height stay those
            // of the upright picture even when it is turned. The rotated flag alone tells that the
            // sides are swapped on the sheet; a square picture is not turned.
            EXPECT_EQ(placed.width, sizes[i].width);
            EXPECT_EQ(placed.height, sizes[i].height);
            EXPECT_EQ(placed.rotated, columns && sizes[i].width > sizes[i].height) << i;
            // Must stop the test here, because the part number is used as an index right after. A
            // negative number fails too, as it becomes a huge unsigned value.
            ASSERT_LT(static_cast<size_t>(placed.part), sheet.parts.size());
            const artpack::PartSize& part = sheet.parts[static_cast<size_t>(placed.part)];
            // The area really covered on the sheet: a 300 x 20 picture that is turned takes up 20
            // x 300. The checks below work on this footprint, not on the picture's own sides.
            const artpack::PackedRect a =
                placed.rotated ? artpack::PackedRect{placed.x, placed.y, placed.height, placed.width, true, placed.part}
                               : placed;
            EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.width + 2 <= part.width && a.y + a.height + 2 <= part.height)
                << i;
            for (size_t j = 0; j < footprints.size(); ++j) {
                const artpack::PackedRect& b = footprints[j];
                // Both neighbours bring their padding of 2, so the gap is at least 4. A footprint
                // at x = 2 that is 10 wide ends at 12, and the next one beside it may start at 16.
                // Footprints in different parts cannot touch.
                const bool apart = a.part != b.part || a.x + a.width + 4 <= b.x || b.x + b.width + 4 <= a.x ||
                                   a.y + a.height + 4 <= b.y || b.y + b.height + 4 <= a.y;
                EXPECT_TRUE(apart) << i << " and " << j << " are closer than the padding";
            }
            footprints.push_back(a);
        }
    }
}

TEST(ArtPackGenerator, WritesTheSameBytesForTheSameManifest) {
    artpack::ArtPackPlan plan;
    std::string error;
    ASSERT_TRUE(load(
        manifestWith(R"(
        {"name": "food_%02d_%02d.png", "first": 3, "last": 3, "frames": "imageCount", "size": [120, 120], "sheet": "ui", "kind": "food"},
        {"name": "btn_ok_off.png", "size": [200, 80], "sheet": "lang", "kind": "button"},
        {"name": "btn_jp_off.png", "size": [300, 65], "sheet": "lang", "kind": "button", "text": "日本語"})",
                     R"({"path": "artworks/Ads/none.png", "size": [1, 1], "kind": "solid", "color": "#00000000"})"),
        plan, error))
        << error;
    artpack::PackOptions packed;
    packed.rotate = packed.trim = packed.mixFormats = packed.mp3 = true;
    TemporaryDirectory first;
    TemporaryDirectory second;
    TemporaryDirectory packedFirst;
    TemporaryDirectory packedSecond;
    ASSERT_TRUE(artpack::writeArtPack(plan, first.path().string(), error)) << error;
    ASSERT_TRUE(artpack::writeArtPack(plan, second.path().string(), error)) << error;
    ASSERT_TRUE(artpack::writeArtPack(plan, packedFirst.path().string(), error, packed)) << error;
    ASSERT_TRUE(artpack::writeArtPack(plan, packedSecond.path().string(), error, packed)) << error;
    const auto written = filesUnder(first.path());
    EXPECT_EQ(written, filesUnder(second.path()));
    EXPECT_EQ(filesUnder(packedFirst.path()), filesUnder(packedSecond.path()));
    // Shows that the options have an effect. If the writer ignored them, the two packed runs would
    // still equal each other.
    EXPECT_NE(filesUnder(packedFirst.path()), written);
    for (const char* path :
         {"artworks/Game/plist/ui.plist", "artworks/Game/plist/ui.png", "artworks/Game/plist/lang_ja.plist",
          "artworks/Game/plist/lang_zh.png", "artworks/Ads/none.png", "sounds/a.mp3", artpack::kStampFileName}) {
        EXPECT_EQ(written.count(path), 1u) << path;
    }
    // The two language sheets differ only in their tags.
    EXPECT_NE(written.at("artworks/Game/plist/lang_ja.png"), written.at("artworks/Game/plist/lang_zh.png"));
}

// A surface that cannot be made (here an impossible size; in practice no memory for it) fails the
// pack and names the entry; it never ends the generator. So does a frame no texture may hold.
TEST(ArtPackGenerator, APictureThatCannotBeDrawnFailsThePackNamingIt) {
    struct Case {
        bool file;
        int width;
        const char* error;
    };
    // kMaxSheetSide is 1536, as the 1533 in the last message shows. That frame is narrower than
    // the limit and still refused, because a frame needs clear room around it on the sheet: 2
    // pixels a side would make 1537.
    const Case cases[] = {
        {false, -1, "sheet ui, frame panel.png: cannot create a picture surface"},
        {true, -1, "file artworks/none.png: cannot create a picture surface"},
        {false, artpack::kMaxSheetSide - 3, "sheet ui, frame panel.png: 1533 x 20 is larger than a texture may be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        artpack::ArtPackPlan plan;
        std::string error;
        // The manifest is loaded with valid sizes and one width is changed in the plan afterwards,
        // so the failure has to come from the writer and not from the loader's own size check.
        ASSERT_TRUE(load(manifestWith(R"({"name": "panel.png", "size": [20, 20], "sheet": "ui", "kind": "panel"})",
                                      R"({"path": "artworks/none.png", "size": [1, 1], "kind": "solid"})"),
                         plan, error))
            << error;
        (c.file ? plan.files[0] : plan.sheets[0].frames[0]).width = c.width;
        TemporaryDirectory out;
        EXPECT_FALSE(artpack::writeArtPack(plan, out.path().string(), error));
        // rfind with position 0 tests for a beginning: the message must start with the expected
        // words, and more detail may follow them.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ArtPackGenerator, TonesLastTheirBeatsAndRestInSilence) {
    artpack::Sound sound;
    sound.wave = "square";
    sound.beat = 0.1;
    sound.notes = {69, 0};
    const std::vector<uint8_t> wav = artpack::toneWav(sound);
    // Takes off the 44 bytes of the WAV header and counts two bytes a sample. A beat of 0.1 s at
    // 22050 samples a second is 2205 samples, and the rest counts as a full beat, so two notes
    // make 4410.
    const size_t samples = (wav.size() - 44) / 2;
    EXPECT_EQ(samples, 2u * 2205u);
    // Joins a low and a high byte into one sample; the cast to int16_t brings back the sign, so
    // the bytes 00 80 read as -32768.
    const auto sampleAt = [&](size_t i) {
        return static_cast<int16_t>(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
    };
    // Sample 1102 lies in the middle of the first beat, away from the fades; the same place in the
    // second beat, sample 3307, is inside the rest.
    EXPECT_NE(sampleAt(2205 / 2), 0);
    EXPECT_EQ(sampleAt(2205 + 2205 / 2), 0);
    EXPECT_EQ(sampleAt(0), 0); // faded in, so a loop never clicks
}
