/*
 * Checks the simulator's line-by-line move command, its bare game loop and its career loop through
 * their results. The move tests pass fixed text in and compare the printed text. The other two
 * play a few games twice from one seed with the greedy policy and compare the summaries, so they
 * pin repeatability and the arithmetic between totals, not exact scores.
 */
#include "sim/Simulator.h"
#include "sim/CareerSimulator.h"
#include "sim/MoveCommand.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(MoveCommand, PrintsTheGridPointsAndWhetherAnythingMoved) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Sixteen cells, row by row, hold levels; two equal ones merge into the next level n for 2^n
    // points. In the second case 1,1 makes a 2 for 4 points and 2,2 a 3 for 8, so 12; the fresh 2
    // does not join the 2s after it. The last two numbers are the points and whether anything
    // moved.
    const Case cases[] = {
        {"2,2,2,0,0,0,0,0,0,0,0,0,0,0,0,0 L", "3,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0 8 1"},
        {"1,1,2,2,0,0,0,0,0,0,0,0,0,0,0,0 L", "2,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0 12 1"},
        {"1,2,3,4,0,0,0,0,0,0,0,0,0,0,0,0 L", "1,2,3,4,0,0,0,0,0,0,0,0,0,0,0,0 0 0"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0 U", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 0 1"},
    };
    for (const Case& c : cases) {
        std::string output;
        std::string error;
        ASSERT_TRUE(runMoveLine(c.in, output, error)) << error;
        EXPECT_EQ(output, c.out);
    }
}

TEST(MoveCommand, BadLinesAreNamedAndSkipped) {
    std::istringstream in("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1 L\n"
                          "1,2,3 L\n"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1 L\n"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,x L\n"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 L\n"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 Q\n"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                          "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,99999999999 R\n");
    std::ostringstream out;
    std::ostringstream err;
    // One bad line is enough for the result 1, yet the good first line is still played: its tile
    // slides from cell 15 to cell 12. Lines are numbered from 1, so the bad ones are 2 to 8.
    EXPECT_EQ(runMoveCommand(in, out, err), 1);
    EXPECT_EQ(out.str(), "0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0 0 1\n");
    const std::string errors = err.str();
    for (int line = 2; line <= 8; ++line) {
        EXPECT_NE(errors.find("line " + std::to_string(line) + ":"), std::string::npos) << errors;
    }
}

TEST(Simulator, SameSeedPlaysTheSameGames) {
    const SimSummary first = Simulator(5, SimPolicy::Greedy).play(3);
    const SimSummary second = Simulator(5, SimPolicy::Greedy).play(3);
    EXPECT_EQ(first.games, 3);
    EXPECT_GT(first.moves, 0);
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(first.totalScore, second.totalScore);
    EXPECT_EQ(first.gamesByHighestLevel, second.gamesByHighestLevel);
}

TEST(CareerSimulator, PlaysWholeGamesThroughTheGameManagerRepeatably) {
    const std::string assets = std::string(KOBARU_SOURCE_DIR) + "/assets";
    CareerSummary first;
    CareerSummary second;
    ASSERT_TRUE(CareerSimulator(3, SimPolicy::Greedy, assets).play(4, first));
    ASSERT_TRUE(CareerSimulator(3, SimPolicy::Greedy, assets).play(4, second));
    EXPECT_EQ(first.games.games, 4);
    EXPECT_EQ(first.games.moves, second.games.moves);
    EXPECT_EQ(first.pointsEarned, second.pointsEarned);
    EXPECT_EQ(first.achievementUnlockedAtGame, second.achievementUnlockedAtGame);
    // Each game pays a tenth of its score, rounded down.
    EXPECT_LE(first.pointsEarned, first.games.totalScore / 10);
    // Rounding loses less than one point a game. Four scores of 19 total 76, a tenth of which is
    // 7; they pay 1 each, and 4 is still above 7 - 4.
    EXPECT_GT(first.pointsEarned, first.games.totalScore / 10 - first.games.games);
    EXPECT_EQ(first.achievementUnlockedAtGame.at(7), 1) << "the first finished game";
    // Holds only for a career that starts with a balance of zero.
    EXPECT_EQ(first.finalBalance, first.pointsEarned + first.rewardsCollected - first.pointsSpent);
    EXPECT_NE(formatCareerSummary(first).find("achievements unlocked"), std::string::npos);
}
