// The manifest against the lists of what the game loads: every name byte for byte, the sheets,
// the sizes the layout depends on, the loose files, the sounds and the fonts.
#include "tools/artpack/ArtPackTestSupport.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

using artpack_test::findFrame;
using artpack_test::projectPlan;
using artpack_test::sheetsByFrame;

namespace {

// Fills one number into a printf pattern, so the pattern must hold exactly one integer conversion.
// The buffer takes 95 characters and a longer name would be cut short without notice, which the
// names used here do not come near.
std::string indexed(const char* pattern, int index) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

// Names that are compared letter by letter, so spellings such as cansel, closs and lording are
// part of the name and must stay; btn_cansel_off.png and btn_cancel_off.png are two separate
// entries. Some numbered names stand here as well, such as txt_evaluation_01 to 03, whose
// numbering starts at 1 while the patterns below start at 0. A name added or removed changes the
// count of 122 checked further down.
const char* const kFixedNames[] = {
    // hub effects, notice banner, title, loading
    "star.png", "star_white.png", "popup_head.png", "cheers_newfood.png", "cheers_achievement.png", "clear.png",
    "bg_game.png", "logo.png", "top_txt.png", "top_00.png", "top_01.png", "frame_lording.png", "gauge_base.png",
    "gauge.png", "btn_ready_start.png", "checkbox_off.png", "checkbox_on.png",
    // game scene, board, header, popup and dialog
    "btn_recipe_off.png", "btn_share_off.png", "btn_reset_off.png", "btn_finish_off.png", "frame_recipe.png",
    "btn_retake_off.png", "effect.png", "cheers_finish.png", "btn_next_off.png", "game_area.png", "topping_area.png",
    "head_line.png", "btn_menu_off.png", "head_ttl_score.png", "head_ttl_ranking.png", "btn_achievement.png",
    "caution.png", "popup_base_s.png", "popup_base_l.png", "btn_close.png", "btn_ok_off.png", "btn_cansel_off.png",
    // game select, food select
    "ttl_ready.png", "btn_shop_box_dark.png", "btn_shop_box_off.png", "btn_shop_closs_dark.png",
    "btn_shop_closs_on.png", "btn_start_off.png", "btn_shop_start.png", "icon_point.png", "ttl_select_box.png",
    "ttl_select_cloth.png", "frame_start_select_dummy.png", "frame_start_select.png", "frame_start.png",
    "ttl_recipe.png", "txt_select.png",
    // shop, buy food
    "ttl_shop.png", "btn_shop_topping_dark.png", "btn_shop_food_dark.png", "btn_shop_topping_off.png",
    "btn_shop_food_off.png", "ttl_buy_box.png", "ttl_buy_closs.png", "ttl_buy_topping.png", "ttl_buy_food.png",
    "frame_shop.png", "frame_shop_base.png", "bought.png", "frame_point.png", "btn_buy_off.png", "btn_buy_dark_off.png",
    "arrow_shop.png", "frame_food_dark_dummy.png", "frame_food_dark.png", "btn_buy_food_off.png",
    "btn_buy_food_dark_off.png", "btn_back_off.png",
    // topping pages, result, continue
    "ttl_topping.png", "txt_topping.png", "ttl_select_topping.png", "btn_cancel_off.png", "btn_complete_off.png",
    "frame_topping.png", "btn_topping_off.png", "btn_topping_dark.png", "txt_topping_delete.png", "btn_back.png",
    "ttl_score.png", "gameover_score.png", "gameover_ranking.png", "stamp_best.png", "btn_shop_off.png",
    "btn_moreapp_off.png", "btn_top_off.png", "btn_tweet_off.png", "btn_retry.png", "ttl_gameover.png", "txt_movie.png",
    "btn_movie_off.png", "btn_gameover_off.png",
    // achievements, menus, language, review
    "ttl_achievement.png", "not_clear.png", "icon_get.png", "btn_get_off.png", "ttl_menu.png", "btn_sound_off.png",
    "sound_off.png", "sound_on.png", "btn_language_off.png", "ttl_language.png", "txt_language.png", "btn_jp_off.png",
    "btn_simple.png", "btn_original.png", "btn_en_off.png", "ttl_review.png", "txt_evaluation_01.png",
    "txt_evaluation_02.png", "txt_evaluation_03.png", "btn_evaluation_yes_off.png", "btn_evaluation_no_off.png",
    "btn_review_yes_off.png", "btn_review_no_off.png", "btn_evaluation_mail_off.png"};

// A family of names numbered from 0 to count - 1: a count of 33 stands for the numbers 00 to 32.
struct IndexedFrames {
    const char* pattern;
    int count;
};

// The counts add up to 266. The patterns are not uniform: food_s_dark%02d.png has no underscore
// before its number, while ttl_food_dark_%02d.png has one. Families of the same thing share a
// count, such as the four box families with 4 each, so a new box would have to raise four numbers
// here.
const IndexedFrames kIndexedFrames[] = {
    {"food_s_%02d.png", 33},        {"food_s_dark%02d.png", 33},      {"ttl_food_%02d.png", 33},
    {"ttl_food_dark_%02d.png", 33}, {"food_x_%02d.png", 11},          {"food_y_%02d.png", 11},
    {"num_%02d.png", 17},           {"ttl_achievement_%02d.png", 11}, {"ttl_achievement_dark_%02d.png", 11},
    {"topping_%02d.png", 7},        {"thum_topping_%02d.png", 7},     {"txt_topping_%02d.png", 7},
    {"thum_box_%02d.png", 4},       {"txt_box_%02d.png", 4},          {"box_base_%02d.png", 4},
    {"box_cover_%02d.png", 4},      {"thum_cloth_%02d.png", 7},       {"txt_cloth_%02d.png", 7},
    {"cloth_%02d.png", 7},          {"finish_cloth_%02d.png", 7},     {"txt_loading_%02d.png", 4},
    {"tutorial_%02d.png", 4}};

// Named once because three tests use it: it must be among the listed frames, lie on the language
// sheets and have its fixed size.
const char* const kCrossPromotionBackdrop = "bg_ad_cross_promotion.png";

// Builds the full set of names from four sources: the fixed list, the numbered families, three
// single names and the food animations. Being a set, it would swallow a name given twice; the sum
// of the counts in the test below brings such a repeat to light.
std::set<std::string> expectedFrameNames() {
    std::set<std::string> names(std::begin(kFixedNames), std::end(kFixedNames));
    for (const IndexedFrames& frames : kIndexedFrames) {
        for (int i = 0; i < frames.count; ++i) {
            names.insert(indexed(frames.pattern, i));
        }
    }
    // The two pictures of topping 5 carry a second number, which no pattern above produces, and
    // they come in addition to topping_05.png itself.
    names.insert({"topping_05_00.png", "topping_05_01.png", kCrossPromotionBackdrop});
    const artpack::FoodTable foods = artpack_test::projectFoods();
    for (int food = 0; food < artpack::FoodTable::kFoodCount; ++food) {
        // The image count is the highest frame number, so the loop includes it: a food with a
        // count of 4 has five names, 00 to 04.
        for (int frame = 0; frame <= foods.food(food).imageCount; ++frame) {
            // The name is made in two steps because indexed fills one number at a time. For food 7
            // and frame 3 the inner call gives 07, the joined pattern is food_07_%02d.png, and the
            // outer call turns that into food_07_03.png.
            names.insert(indexed(("food_" + indexed("%02d", food) + "_%02d.png").c_str(), frame));
        }
    }
    return names;
}

} // namespace

TEST(ArtPackManifest, ListsExactlyTheFramesTheGameLoads) {
    const artpack::ArtPackPlan plan = projectPlan();
    // Keyed by name, so a frame that lies on all three language sheets counts once.
    std::set<std::string> listed;
    for (const auto& [name, sheets] : sheetsByFrame(plan)) {
        listed.insert(name);
    }
    const std::set<std::string> expected = expectedFrameNames();
    // The difference is taken in both directions, because one direction alone would miss either a
    // forgotten frame or a needless one. set_difference needs sorted input, which std::set
    // provides, and the failure message can then print the names instead of two unequal sets.
    std::vector<std::string> missing;
    std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(), std::back_inserter(missing));
    std::vector<std::string> extra;
    std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "missing " << testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "not loaded by the game " << testing::PrintToString(extra);

    // From here on the totals are checked by number, so that a change made to the lists above and
    // to the manifest alike is still noticed.
    EXPECT_EQ(std::size(kFixedNames), 122u);
    int indexedCount = 2; // the two variants of topping 5
    for (const IndexedFrames& frames : kIndexedFrames) {
        indexedCount += frames.count;
    }
    // 266 from the numbered families and the 2 topping variants.
    EXPECT_EQ(indexedCount, 268);
    int animationFrames = 0;
    const artpack::FoodTable foods = artpack_test::projectFoods();
    for (int food = 0; food < artpack::FoodTable::kFoodCount; ++food) {
        animationFrames += foods.food(food).imageCount + 1;
    }
    // The total of 165 is 33 foods with 4 + 1 frames each and holds for the built-in table alone.
    // Real game data may give other image counts, and then the sum calculated from it is used
    // below.
    if (!foods.fromGameData()) {
        EXPECT_EQ(animationFrames, 165);
    }
    // With the built-in table this is 122 + 268 + 165 + 1 = 556, where the last 1 is the
    // cross-promotion backdrop. A name that stood in two of the sources would make the set smaller
    // than the sum.
    EXPECT_EQ(listed.size(), 122u + 268u + animationFrames + 1u);
}

TEST(ArtPackManifest, LoadsSeventeenSheetsAndTheLanguageSheetsAgree) {
    const artpack::ArtPackPlan plan = projectPlan();
    EXPECT_EQ(plan.sheetFolder, "artworks/Game/plist/");
    std::vector<std::string> names;
    for (const artpack::Sheet& sheet : plan.sheets) {
        names.push_back(sheet.name);
        // The flag and the name must agree in both directions: a sheet called lang_ something that
        // is not flagged fails, and so does a flagged sheet with another name.
        EXPECT_EQ(sheet.isLanguageSheet, sheet.name.rfind("lang_", 0) == 0) << sheet.name;
    }
    // Compared as a list, so the order counts too: 14 fixed sheets, then the 3 language sheets.
    const std::vector<std::string> expected = {
        "food-1",      "lunch_box-1", "food-2",  "lunch_box-2", "lunch_mat-1", "lunch_mat-2",
        "lunch_mat-3", "lunch_mat-4", "topping", "ui_game_bg",  "ui_game",     "ui_loading",
        "ui_main",     "ui_top",      "lang_sh", "lang_zh",     "lang_ja"};
    EXPECT_EQ(names, expected);

    // In the same order as in the plan, because the lists of sheets below are compared element by
    // element.
    const std::vector<std::string> languageSheets = {"lang_sh", "lang_zh", "lang_ja"};
    for (const auto& [name, sheets] : sheetsByFrame(plan)) {
        // The first sheet decides which rule applies. A frame that lies on both a fixed and a
        // language sheet fails either way: one rule wants exactly these three sheets, the other
        // wants a single sheet.
        const bool inLanguageSheet =
            std::find(languageSheets.begin(), languageSheets.end(), sheets[0]) != languageSheets.end();
        if (inLanguageSheet) {
            EXPECT_EQ(sheets, languageSheets) << name << " must be in every language sheet and no fixed sheet";
        } else {
            EXPECT_EQ(sheets.size(), 1u) << name << " must be in one fixed sheet";
        }
    }
    // The loop above accepts a frame on a fixed sheet as long as it is on one. These pictures show
    // words or belong to the translated ones, so for them the language sheets are required; a name
    // that is not in the manifest gives an empty list and fails as well.
    for (const char* worded :
         {"ttl_shop.png", "txt_select.png", "btn_ok_off.png", "cheers_finish.png", "tutorial_00.png",
          "gameover_score.png", "head_ttl_score.png", "stamp_best.png", "bought.png", kCrossPromotionBackdrop}) {
        EXPECT_EQ(sheetsByFrame(plan)[worded], languageSheets) << worded;
    }
}

TEST(ArtPackManifest, GivesTheSizesTheLayoutDependsOn) {
    struct Case {
        const char* name;
        int width;
        int height;
    };
    // A numbered family is mostly represented by a single member, for example cloth_03 for the
    // seven cloths. Some sizes belong together: the three frame_start pictures are equal, as are
    // frame_food_dark and its dummy, and gauge_base is 20 wider and 16 taller than the gauge.
    const Case cases[] = {
        {"topping_area.png", 128, 128},
        {"popup_head.png", 600, 220},
        {"popup_base_s.png", 560, 480},
        {"popup_base_l.png", 600, 700},
        {"cloth_03.png", 640, 740},
        {"btn_finish_off.png", 160, 100},
        {"frame_recipe.png", 560, 220},
        {"head_ttl_ranking.png", 76, 22},
        {"btn_achievement.png", 80, 80},
        {"top_txt.png", 440, 80},
        {"icon_point.png", 30, 30},
        {"txt_box_02.png", 300, 60},
        {"txt_cloth_06.png", 300, 60},
        {"food_s_32.png", 110, 110},
        {"food_s_dark00.png", 110, 110},
        {"food_x_10.png", 120, 120},
        {"food_y_00.png", 120, 120},
        {kCrossPromotionBackdrop, 560, 720},
        {"frame_start.png", 430, 95},
        {"frame_start_select.png", 430, 95},
        {"frame_start_select_dummy.png", 430, 95},
        {"frame_food_dark.png", 100, 130},
        {"frame_food_dark_dummy.png", 100, 130},
        {"bg_game.png", 768, 1386},
        {"game_area.png", 540, 540},
        {"food_17_00.png", 120, 120},
        {"num_16.png", 48, 36},
        {"box_base_03.png", 580, 660},
        {"box_cover_00.png", 580, 660},
        {"finish_cloth_06.png", 620, 700},
        {"head_line.png", 640, 140},
        {"logo.png", 520, 260},
        {"top_00.png", 100, 90},
        {"top_01.png", 80, 72},
        {"frame_lording.png", 520, 300},
        {"txt_loading_03.png", 300, 60},
        {"gauge_base.png", 420, 40},
        {"gauge.png", 400, 24},
        {"tutorial_02.png", 560, 200},
        {"effect.png", 640, 640},
        {"cheers_finish.png", 480, 110},
        {"stamp_best.png", 160, 110},
        {"star.png", 40, 40},
        {"star_white.png", 40, 40},
        {"frame_topping.png", 430, 110},
        {"frame_shop.png", 100, 100},
        {"frame_shop_base.png", 100, 100},
        {"thum_topping_06.png", 90, 90},
        {"btn_ok_off.png", 200, 80},
        {"btn_cansel_off.png", 200, 80},
        {"btn_cancel_off.png", 200, 80},
        {"btn_retake_off.png", 200, 80},
        {"btn_back.png", 200, 80},
        {"btn_back_off.png", 200, 80},
        {"btn_review_no_off.png", 200, 80},
        {"btn_shop_off.png", 260, 80},
        {"btn_retry.png", 260, 80},
        {"btn_ready_start.png", 260, 80},
        {"btn_moreapp_off.png", 80, 80},
        {"btn_sound_off.png", 110, 110},
        {"btn_recipe_off.png", 100, 90},
        {"btn_reset_off.png", 100, 90},
        {"btn_shop_closs_on.png", 90, 60},
        {"btn_shop_food_dark.png", 90, 60},
        {"btn_jp_off.png", 300, 65},
        {"btn_original.png", 300, 65},
        {"btn_menu_off.png", 80, 80},
        {"btn_close.png", 70, 70},
        {"btn_next_off.png", 140, 64},
        {"btn_get_off.png", 120, 60},
        {"btn_buy_dark_off.png", 110, 50},
        {"btn_topping_dark.png", 100, 60},
        {"btn_shop_start.png", 140, 70},
        {"btn_language_off.png", 200, 70},
        {"checkbox_on.png", 170, 50},
        {"ttl_buy_food.png", 240, 40},
        {"txt_topping_03.png", 240, 24},
        {"txt_topping_delete.png", 420, 80},
    };
    const artpack::ArtPackPlan plan = projectPlan();
    for (const Case& c : cases) {
        const artpack::Picture* frame = findFrame(plan, c.name);
        // Ends the test at the first name that cannot be found, since the pointer is used in the
        // next lines. A wrong size, in contrast, lets the loop go on, so one run reports all the
        // sizes that are off.
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->width, c.width) << c.name;
        EXPECT_EQ(frame->height, c.height) << c.name;
    }
}

TEST(ArtPackManifest, ToppingPicturesCoverTheirFootprint) {
    const artpack::ArtPackPlan plan = projectPlan();
    // Turns a picture's side into board cells. A cell is 128 pixels and a topping picture is 8
    // pixels short of its cells, so 120 gives 128 / 128 = 1 and 248 gives 256 / 128 = 2.
    const auto footprintSide = [](int pixels) {
        return (pixels + 8) / 128;
    };
    // Topping number to its width and height in cells, filled from the pictures and later held
    // against the game data.
    std::map<int, std::pair<int, int>> cells;
    for (int i = 0; i < 7; ++i) {
        const artpack::Picture* topping = findFrame(plan, indexed("topping_%02d.png", i));
        ASSERT_NE(topping, nullptr);
        // Makes sure the division that follows leaves no remainder. A width of 130 would give 138
        // / 128 = 1 and pass for a one-cell topping although it is 10 pixels too wide.
        ASSERT_EQ((topping->width + 8) % 128, 0) << topping->name;
        ASSERT_EQ((topping->height + 8) % 128, 0) << topping->name;
        cells[i] = {footprintSide(topping->width), footprintSide(topping->height)};
    }
    // The variants take the place of topping 5 on the board, so they have to cover the same cells.
    for (const char* variant : {"topping_05_00.png", "topping_05_01.png"}) {
        const artpack::Picture* topping = findFrame(plan, variant);
        ASSERT_NE(topping, nullptr);
        EXPECT_EQ(std::make_pair(footprintSide(topping->width), footprintSide(topping->height)), cells[5]);
    }
    // Once the game data exists, its topping footprints (entry [index, price, order, width, height, x, y])
    // must be the pictures' footprints.
    rapidjson::Document data;
    const std::string text = artpack_test::readText(artpack_test::projectGameDataPath());
    // The order of the conditions matters: the text is parsed before the document is asked for its
    // type, and HasMember may be called on an object only. Without usable data the test ends here
    // and rests on the pixel checks above.
    if (text.empty() || data.Parse(text.c_str()).HasParseError() || !data.IsObject() ||
        !data.HasMember("TOPPING_DATA")) {
        return;
    }
    const rapidjson::Value& toppings = data["TOPPING_DATA"];
    ASSERT_TRUE(toppings.IsArray());
    // Stops after seven entries even if the data has more, because cells holds the toppings 0 to
    // 6.
    for (rapidjson::SizeType i = 0; i < toppings.Size() && i < 7; ++i) {
        // Has to stop the test, as the elements 3 and 4 are read next and rapidjson does not allow
        // an index past the end of an array.
        ASSERT_TRUE(toppings[i].IsArray() && toppings[i].Size() >= 5);
        // Elements 3 and 4 are the width and height in cells. An entry with 2 and 1 there asks for
        // a picture of 248 x 120.
        EXPECT_EQ(cells[static_cast<int>(i)], std::make_pair(toppings[i][3].GetInt(), toppings[i][4].GetInt()))
            << "topping " << i;
    }
}

TEST(ArtPackManifest, ListsTheLooseFilesSoundsAndFonts) {
    struct FileCase {
        const char* path;
        int width;
        int height;
    };
    // In the order of the manifest, since the loop below compares by position. The order also
    // fixes that entries 5 and 6 are the two digit strips, whose texts are checked by index.
    const FileCase files[] = {
        {"artworks/splash.png", 768, 1386},
        {"artworks/Game/bg/bg_white.png", 1, 1},
        {"artworks/Game/bg/bg_black.png", 1, 1},
        {"artworks/Game/bg/bg_black_150.png", 1, 1},
        {"artworks/Game/bg/bg_piece_white.png", 160, 160},
        {"artworks/Game/game/num_score.png", 200, 28},
        {"artworks/Game/game/num_ranking_numer.png", 224, 22},
        {"artworks/Game/game/box/box_side_00.png", 580, 660},
        {"artworks/Game/game/box/box_side_01.png", 580, 660},
        {"artworks/Game/game/box/box_side_02.png", 580, 660},
        {"artworks/Game/game/box/box_side_03.png", 580, 660},
        {"artworks/Game/game/box/box_side_00_back.png", 580, 660},
        {"artworks/Game/game/box/box_side_01_back.png", 580, 660},
        {"artworks/Game/game/box/box_side_02_back.png", 580, 660},
        {"artworks/Game/game/box/box_side_03_back.png", 580, 660},
        {"artworks/frame_recipe.png", 560, 220},
        {"artworks/Ads/none.png", 1, 1},
        {"artworks/Ads/btn_ad_cross_promotion_close.png", 70, 70},
    };
    const artpack::ArtPackPlan plan = projectPlan();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(plan.files.size(), std::size(files));
    for (size_t i = 0; i < plan.files.size(); ++i) {
        EXPECT_EQ(plan.files[i].name, files[i].path);
        EXPECT_EQ(plan.files[i].width, files[i].width) << files[i].path;
        EXPECT_EQ(plan.files[i].height, files[i].height) << files[i].path;
    }
    // Ten characters on a strip 200 wide make cells of 20 pixels. The second strip has fourteen on
    // 224, so 16 each. Its characters follow one another in ASCII from 44 to 57, so a character's
    // cell is its code minus 44: the 7 has code 55 and sits in cell 11.
    EXPECT_EQ(plan.files[5].text, "0123456789");
    EXPECT_EQ(plan.files[6].text, ",-./0123456789");

    // Pairs of list and path: three pieces of music, seven effects and four piece sounds. The
    // comparison below covers the order within the lists as well as which list a sound belongs to,
    // so moving a sound to another place fails just as a missing one does.
    const std::vector<std::pair<std::string, std::string>> sounds = {
        {"SOUND_BGM_LIST", "sounds/NSF-158-16.mp3"},         {"SOUND_BGM_LIST", "sounds/NSR-468-18.mp3"},
        {"SOUND_BGM_LIST", "sounds/NSR-468-03.mp3"},         {"SOUND_SFX_LIST", "sounds/NSE-S431-111.mp3"},
        {"SOUND_SFX_LIST", "sounds/S071-0611.mp3"},          {"SOUND_SFX_LIST", "sounds/SUB-MIX1-654.mp3"},
        {"SOUND_SFX_LIST", "sounds/NSE-S421-110.mp3"},       {"SOUND_SFX_LIST", "sounds/S391-022.mp3"},
        {"SOUND_SFX_LIST", "sounds/NSE-S391-206.mp3"},       {"SOUND_SFX_LIST", "sounds/NSE-S391-143.mp3"},
        {"SOUND_SFX_PIECE_LIST", "sounds/NSE-S441-029.mp3"}, {"SOUND_SFX_PIECE_LIST", "sounds/NSE-S441-020.mp3"},
        {"SOUND_SFX_PIECE_LIST", "sounds/NSE-S441-019.mp3"}, {"SOUND_SFX_PIECE_LIST", "sounds/NSE-S441-159.mp3"}};
    std::vector<std::pair<std::string, std::string>> listed;
    for (const artpack::Sound& sound : plan.sounds) {
        listed.emplace_back(sound.list, sound.path);
    }
    EXPECT_EQ(listed, sounds);

    std::vector<std::string> fonts;
    for (const artpack::Font& font : plan.fonts) {
        fonts.push_back(font.name);
    }
    EXPECT_EQ(fonts, (std::vector<std::string>{"fonts/HiraProW3.otf", "fonts/chinese.otf", "fonts/HelveticaNeue.ttf"}));
    EXPECT_EQ(plan.fonts[1].languageStandIns, (std::map<std::string, std::string>{{"zh-Hant", "Noto Sans CJK TC"}}))
        << "traditional Chinese is drawn with its own glyph shapes";
    EXPECT_TRUE(plan.fonts[0].languageStandIns.empty());
}
