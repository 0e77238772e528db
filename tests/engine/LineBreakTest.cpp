/*
 * Checks where text may be broken into lines. Most cases go through a label with fixed character
 * widths, so the expected lines can be worked out by hand from the text and the width. Others call
 * the line-break rules directly to see how text is cut into unbreakable pieces and which
 * characters may start or end a line.
 */
#include "engine/core/LineBreak.h"
#include "engine/core/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/TextMetrics.h"
#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// With the fixed metric at size 10 a CJK character is 10 wide and an ASCII one 5.
Lines wrap(const std::string& text, float width) {
    auto* label = engine::Label::createWithTTF(text, "f.ttf", 10, {width, 1000});
    return label->getLines();
}

class LineBreakTest : public ::testing::Test {
protected:
    // The labels made by wrap are autoreleased and no frame loop runs here, so the pool is drained
    // by hand while the fresh state still exists.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
    FreshProcessState freshState;
};

} // namespace

TEST_F(LineBreakTest, CjkTextBreaksOnlyWhereTheRulesAllow) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        Lines expected;
    };
    // In the first case three characters fill the width of 30, but the stop would then begin the
    // next line. The character before it moves down too, giving 20, then 30, then 10. Tags in 【】
    // move as a unit and are split only when wider than a whole line, as with the 70-wide tag at
    // width 30.
    const Case cases[] = {
        {"a stop never starts a line", "あいう。えお", 30, {"あい", "う。え", "お"}},
        {"nor a question mark", "続けますか？", 50, {"続けます", "か？"}},
        {"nor a small kana", "あきゃく", 20, {"あ", "きゃ", "く"}},
        {"nor the prolonged sound mark", "あいスー", 30, {"あい", "スー"}},
        {"an opening bracket never ends one", "あい「うえ」", 30, {"あい", "「う", "え」"}},
        {"an ellipsis stays in one piece", "あいう……", 40, {"あい", "う……"}},
        {"a tag moves whole to the next line",
         "おいしい。【スイーツ】【主食】",
         100,
         {"おいしい。", "【スイーツ】【主食】"}},
        {"a tag wider than the line still wraps", "【スイーツ】", 30, {"【スイ", "ーツ】"}},
        {"traditional Chinese comma", "填滿16格，且", 40, {"填滿16", "格，且"}},
        {"simplified Chinese exclamation", "满满蛋料理！", 50, {"满满蛋料", "理！"}},
        {"Chinese tags", "放入7個以上【海鮮】食物", 80, {"放入7個以上", "【海鮮】食物"}},
        {"full-width closing bracket", "（お弁当）です", 40, {"（お弁", "当）です"}},
        {"explicit breaks are kept", "最初から？\n今の盤面", 100, {"最初から？", "今の盤面"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap(c.text, c.width), c.expected) << c.what;
    }
}

TEST_F(LineBreakTest, LatinWordsStayWhole) {
    struct Case {
        const char* text;
        float width;
        Lines expected;
    };
    // "Fill all" is 40 wide and adding " 16" would make 55, over the limit of 50. A single word
    // wider than the line is not cut: the 20 letters take 100 and simply overflow 30. The space at
    // a break belongs to neither line.
    const Case cases[] = {
        {"Fill all 16 spaces", 50, {"Fill all", "16 spaces"}},
        {"Finish with 5+ [Meat] foods.", 75, {"Finish with 5+", "[Meat] foods."}},
        {"Supercalifragilistic", 30, {"Supercalifragilistic"}},
        {"café au lait", 20, {"café", "au", "lait"}},
        {"Potato Puffs", 1000, {"Potato Puffs"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap(c.text, c.width), c.expected) << c.text;
    }
}

TEST_F(LineBreakTest, PiecesCarryTheirPartsAndTheRulesNameTheirCharacters) {
    // The stop joins the tag before it because it may not start a line, and the space forms a
    // piece of its own.
    const std::vector<engine::LineBreak::Piece> pieces = engine::LineBreak::pieces("肉【海の幸】。 OK");
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].text, "肉");
    EXPECT_EQ(pieces[1].text, "【海の幸】。");
    EXPECT_EQ(pieces[1].parts, (Lines{"【", "海", "の", "幸", "】", "。"}));
    EXPECT_TRUE(pieces[2].isSpace());
    EXPECT_EQ(pieces[3].text, "OK");

    for (char32_t closing :
         {U'。', U'、', U'，', U'．', U'！', U'？', U'：', U'；', U'…', U'ー', U'っ', U'ャ', U'】', U'」'}) {
        EXPECT_FALSE(engine::LineBreak::mayStartLine(closing)) << static_cast<unsigned>(closing);
    }
    for (char32_t opening : {U'「', U'【', U'（', U'『', U'“'}) {
        EXPECT_FALSE(engine::LineBreak::mayEndLine(opening)) << static_cast<unsigned>(opening);
        EXPECT_TRUE(engine::LineBreak::mayStartLine(opening));
    }
    EXPECT_TRUE(engine::LineBreak::mayStartLine(U'あ'));
    EXPECT_TRUE(engine::LineBreak::mayEndLine(U'。'));
}

TEST_F(LineBreakTest, StrayBytesAndUnclosedTagsStillWrap) {
    // The two raw bytes are the start of a three-byte character that is never completed, and the
    // bracket has no partner. The text holds no spaces that wrapping could drop, so the joined
    // lines must equal the input byte for byte.
    const std::string broken = "あ\xE3\x81いう【未完";
    const Lines lines = wrap(broken, 20);
    std::string joined;
    for (const std::string& line : lines) {
        joined += line;
    }
    EXPECT_EQ(joined, broken) << "nothing lost";
    EXPECT_GT(lines.size(), 2u);
}
