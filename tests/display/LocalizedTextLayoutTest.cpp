// Every localized text that a page draws as a label, laid out in the area, font and size of its page
// with the real fonts: none may run out of its area, start a line with a closing mark, end one with
// an opening bracket or split a kind tag.
#include "DisplayHost.h"

#include "desktop/Launch.h"
#include "engine/core/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/TextLanguage.h"
#include "engine/core/TextMetrics.h"
#include "engine/core/TextOverflow.h"

#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Language {
    const char* file;
    const char* tag;
    const char* font;
};

const Language kLanguages[] = {
    {"localized_en.json", "en", "fonts/HiraProW3.otf"},
    {"localized_ja.json", "ja", "fonts/HiraProW3.otf"},
    {"localized_zh.json", "zh-Hant", "fonts/chinese.otf"},
    {"localized_sh.json", "zh-Hans", "fonts/chinese.otf"},
};

// Where a page draws a text. Texts of catalogue rows are column 1 (the description) of every row;
// a height of 0 is a label without an area, which does not wrap and must not pass the width.
struct Area {
    const char* page;
    const char* key;
    float width;
    float height;
    float fontSize;
};

// The confirmation dialog's text area: its frame "popup_head.png" (600 x 220) less the margins.
constexpr float kDialogWidth = 600 - 70;
constexpr float kDialogHeight = 220 - 140;

const Area kAreas[] = {
    {"food select", "PIECE_INFORM", 420, 75, 18},
    {"buy food", "PIECE_INFORM", 420, 75, 17},
    {"shop", "TOPPING_INFORM", 260, 45, 16},
    {"topping", "TOPPING_INFORM", 240, 45, 15},
    {"achievement", "ACHIEVEMENT_INFORM", 230, 50, 16},
    // from the name plate to the row's select button (100 wide, centred 305 to its right)
    {"topping", "TEXT_TOPPING_CANNOT_ADD", 305 - 50, 0, 15},
    // from 245 left of the list's centre to the same distance right of it
    {"shop", "TEXT_BUY_FOODS_MSG", 490, 0, 18},
    {"buy food", "TEXT_SHOP_CANNOT_BUY_NO_POINT", 490, 0, 18},
    {"continue", "TEXT_ASK_VIDEO_CONTINUE", 410, 80, 18},
    {"game dialog", "TEXT_ASK_END_GAME", kDialogWidth, kDialogHeight, 22},
    {"game dialog", "TEXT_ASK_RESET", kDialogWidth, kDialogHeight, 22},
    {"game dialog", "TEXT_ASK_SAVE_TOPPING", kDialogWidth, kDialogHeight, 22},
    {"topping dialog", "TEXT_ASK_END_TOPPING", kDialogWidth, kDialogHeight, 22},
    {"shop dialog", "TEXT_ASK_BUY", kDialogWidth, kDialogHeight, 22},
};

// The reward caption of an achievement row is followed by a 15-point gap, the point icon (30 wide at
// 0.8) and the largest reward, and all of it must end inside the 430-wide row; the caption starts 85
// points in (the badge 15 in, the caption 70 right of it).
float rewardCaptionWidth() {
    const float reward = engine::TextMetrics::current().lineWidth("2000pt", "fonts/HelveticaNeue.ttf", 18);
    return 430 - 85 - 15 - 30 * 0.8f - reward;
}

const char* const kNoLineStart[] = {"。", "、", "，", "．", "！", "？", "：", "；", "…",  "ー", "）", "」",
                                    "』", "】", "］", "〕", "〉", "》", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ",
                                    "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ",
                                    "ョ", "ヵ", "ヶ", ".",  ",",  "!",  "?",  ":",  ";",  ")",  "]"};
const char* const kNoLineEnd[] = {"（", "「", "『", "【", "［", "〔", "〈", "《", "(", "["};

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A tag opened and not closed on the same line, or closed without being opened there.
bool splitsATag(const std::string& line) {
    for (const auto& [open, close] : {std::pair<std::string, std::string>{"【", "】"}, {"[", "]"}}) {
        size_t at = 0;
        bool inside = false;
        while (at < line.size()) {
            if (line.compare(at, open.size(), open) == 0) {
                if (inside) {
                    return true;
                }
                inside = true;
                at += open.size();
            } else if (line.compare(at, close.size(), close) == 0) {
                if (!inside) {
                    return true;
                }
                inside = false;
                at += close.size();
            } else {
                ++at;
            }
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

// What is wrong with a laid-out text, empty when nothing is.
std::string faults(const engine::Label& label, float width, float height) {
    std::string found;
    const engine::Size used = engine::laidOutTextSize(label);
    if (used.width > width) {
        found += " wider than " + std::to_string(static_cast<int>(width)) + " (" +
                 std::to_string(static_cast<int>(used.width)) + ");";
    }
    if (height > 0 && used.height > height) {
        found += " " + std::to_string(label.getLines().size()) + " lines are higher than " +
                 std::to_string(static_cast<int>(height)) + ";";
    }
    for (const std::string& line : label.getLines()) {
        for (const char* mark : kNoLineStart) {
            if (startsWith(line, mark)) {
                found += " a line starts with " + std::string(mark) + ";";
            }
        }
        for (const char* mark : kNoLineEnd) {
            if (endsWith(line, mark)) {
                found += " a line ends with " + std::string(mark) + ";";
            }
        }
        if (splitsATag(line)) {
            found += " a tag is split;";
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : " / ") + line;
    }
    return text;
}

struct LocalizedTextLayout : ::testing::Test {
    LocalizedTextLayout() {
        PlayerOptions options;
        options.manifest = KOBARU_SOURCE_DIR "/assets/art/manifest.json";
        std::string error;
        EXPECT_TRUE(configureResources(options, display.host(), error)) << error;
    }
    ~LocalizedTextLayout() override { engine::AutoreleasePool::getInstance().drain(); }

    static rapidjson::Document texts(const Language& language) {
        std::ifstream in(std::string(KOBARU_SOURCE_DIR "/assets/") + language.file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        return document;
    }

    // Lays the text out as its page does and reports what does not fit.
    void check(const Language& language, const Area& area, const std::string& text, const std::string& where) {
        const engine::Size box = area.height > 0 ? engine::Size{area.width, area.height} : engine::Size{};
        engine::Label* label = engine::Label::createWithTTF(text, language.font, area.fontSize, box);
        ASSERT_NE(label, nullptr);
        const std::string found = faults(*label, area.width, area.height);
        EXPECT_TRUE(found.empty()) << language.file << " " << where << " on the " << area.page << " page at "
                                   << area.fontSize << " pt:" << found << "\n  " << joined(label->getLines());
    }

    DisplayHost display{{64, 64}};
};

} // namespace

TEST_F(LocalizedTextLayout, EveryTextFitsItsAreaAndBreaksWhereItMay) {
    ASSERT_TRUE(display.ok());
    for (const Language& language : kLanguages) {
        engine::TextLanguage::set(language.tag);
        const rapidjson::Document document = texts(language);
        ASSERT_TRUE(document.IsObject()) << language.file;
        for (const Area& area : kAreas) {
            ASSERT_TRUE(document.HasMember(area.key)) << language.file << " " << area.key;
            const rapidjson::Value& value = document[area.key];
            if (value.IsString()) {
                check(language, area, value.GetString(), area.key);
                continue;
            }
            for (rapidjson::SizeType row = 0; row < value.Size(); ++row) {
                check(language, area, value[row][1].GetString(), std::string(area.key) + " " + std::to_string(row));
            }
        }
        check(language, {"achievement", "TEXT_ACHIEVEMENT_REWARD", rewardCaptionWidth(), 0, 18},
              document["TEXT_ACHIEVEMENT_REWARD"].GetString(), "TEXT_ACHIEVEMENT_REWARD");
    }
}

TEST_F(LocalizedTextLayout, TheCheckSeesEachKindOfFault) {
    ASSERT_TRUE(display.ok());
    const Language& japanese = kLanguages[1];
    engine::TextLanguage::set(japanese.tag);
    struct Case {
        const char* text;
        float width;
        float height;
        const char* fault;
    };
    const Case cases[] = {
        {"このトッピングはこれ以上のせられません。", 255, 0, "wider than"},
        {"一行目\n二行目\n三行目", 230, 50, "lines are higher"},
        {"あ\n。い", 230, 50, "starts with 。"},
        {"あ【\n主食】", 230, 50, "ends with 【"},
        {"【主\n食】", 230, 50, "tag is split"},
    };
    for (const Case& c : cases) {
        engine::Label* label = engine::Label::createWithTTF(
            c.text, japanese.font, 15, c.height > 0 ? engine::Size{c.width, c.height} : engine::Size{});
        EXPECT_NE(faults(*label, c.width, c.height).find(c.fault), std::string::npos) << c.text;
    }
    engine::Label* fine = engine::Label::createWithTTF("これ以上のせられません", japanese.font, 15);
    EXPECT_EQ(faults(*fine, 255, 0), "");
    engine::Label* twoLines = engine::Label::createWithTTF("二行目までは\n入ります", japanese.font, 15, {230, 40});
    EXPECT_EQ(faults(*twoLines, 230, 40), "") << "the leading below the last line does not count";
}
