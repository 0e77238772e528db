/*
 * Pins down TrillionNumber, a non-negative number kept as 32 groups of digits, lowest group first.
 * The groups hold three or four digits depending on a unit type that is set through static
 * functions and so applies to all numbers at once. The tests go from building and printing to the
 * switch of unit type, then arithmetic at the edges (borrow, carry, wrap, zero) and comparison.
 */
#include "idle/TrillionNumber.h"
#include "support/FreshProcessState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TrillionNumberTest : public ::testing::Test {
protected:
    FreshProcessState freshState_;
};

// Fills every group with 999, which holds only while the unit type is thousands.
TrillionNumber largest() {
    TrillionNumber n;
    n = std::string(TrillionNumber::kGroupCount * 3, '9');
    return n;
}

} // namespace

TEST_F(TrillionNumberTest, FromIntegersAndTextUnderThousands) {
    // The last three strings are the output with one, two and three units. Groups past the limit
    // are cut and not rounded: 1234567 with two units is 1M234K. A zero group is skipped without
    // using up a unit, so 1000005 gives 1M5 already with two.
    const struct {
        int64_t value;
        std::string plain;
        std::string one, two, three;
    } cases[] = {
        {-5, "0", "0", "0", "0"},
        {0, "0", "0", "0", "0"},
        {1234567, "1234567", "1M", "1M234K", "1M234K567"},
        {1000005, "1000005", "1M", "1M5", "1M5"},
        {1005, "1005", "1K", "1K5", "1K5"},
        {999, "999", "999", "999", "999"},
        {9223372036854775807, "9223372036854775807", "9b", "9b223a", "9b223a372T"},
    };
    for (const auto& c : cases) {
        const TrillionNumber n(c.value);
        EXPECT_EQ(n.toString(), c.plain) << c.value;
        EXPECT_EQ(n.toStringWithUnit(1), c.one) << c.value;
        // Asking for 0 units gives the same as asking for 1.
        EXPECT_EQ(n.toStringWithUnit(0), c.one) << c.value;
        EXPECT_EQ(n.toStringWithUnit(2), c.two) << c.value;
        EXPECT_EQ(n.toStringWithUnit(3), c.three) << c.value;
    }
    const TrillionNumber n(1234567);
    EXPECT_EQ(n.getValue(0), 567);
    EXPECT_EQ(n.getValue(1), 234);
    EXPECT_EQ(n.getValue(2), 1);
    // An index past the last group reads as 0.
    EXPECT_EQ(n.getValue(32), 0);
    EXPECT_EQ(n.getLargestUnitIndex(), 2);
    EXPECT_EQ(TrillionNumber().getLargestUnitIndex(), 0);

    TrillionNumber text;
    text = std::string("12345");
    EXPECT_EQ(text.getValue(0), 345);
    EXPECT_EQ(text.getValue(1), 12);
    text = std::string("");
    EXPECT_EQ(text, TrillionNumber());
    text = std::string(100, '1');
    EXPECT_EQ(text.toString(), std::string(96, '1')) << "digits beyond 32 groups are ignored";
    EXPECT_EQ(largest().toStringWithUnit(1), "999aa");
}

TEST_F(TrillionNumberTest, TenThousandsGroupsAndMyriadSuffixes) {
    // Set before the numbers are built, because the split happens then: 123456789 becomes 1, 2345
    // and 6789.
    TrillionNumber::setUnitType(TEN_THOUSANDS);
    const TrillionNumber n(123456789);
    EXPECT_EQ(n.getValue(0), 6789);
    EXPECT_EQ(n.getValue(1), 2345);
    EXPECT_EQ(n.getValue(2), 1);
    EXPECT_EQ(n.toStringWithUnit(2), "1億2345万");
    EXPECT_EQ(n.toString(), "123456789");
    // The inner groups must be padded to four digits when printed; without that, the groups 1, 0
    // and 1 would come out as 101.
    EXPECT_EQ(TrillionNumber(100000001).toString(), "100000001");
    EXPECT_EQ(TrillionNumber::getUnit(31), "恵");
    TrillionNumber text;
    text = std::string("123456789");
    EXPECT_EQ(text, n);
    EXPECT_FLOAT_EQ(TrillionNumber(30000) / TrillionNumber(15000), 2.0f);
    TrillionNumber::init(THOUSANDS);
    EXPECT_EQ(TrillionNumber::getUnit(1), "K");
    EXPECT_EQ(TrillionNumber::getUnit(32), "");
}

TEST_F(TrillionNumberTest, Arithmetic) {
    EXPECT_EQ(TrillionNumber(5) - TrillionNumber(7), TrillionNumber(0));
    EXPECT_EQ(TrillionNumber(7) - TrillionNumber(5), TrillionNumber(2));
    // Borrows from the next group: 1 and 000 become 0 and 999.
    EXPECT_EQ(TrillionNumber(1000) - TrillionNumber(1), TrillionNumber(999));
    EXPECT_EQ(TrillionNumber(999) + TrillionNumber(1), TrillionNumber(1000));
    // The carry out of the top group is dropped.
    EXPECT_EQ(largest() + TrillionNumber(1), TrillionNumber()) << "wraps";
    // The fraction of a higher group has to reach the one below: 1 thousand times 1.5 leaves 500
    // over, which joins 500 times 1.5 to make 2250. Below the lowest group the fraction is lost,
    // so 1 times 1.5 stays 1.
    EXPECT_EQ(TrillionNumber(1500) * 1.5f, TrillionNumber(2250));
    EXPECT_EQ(TrillionNumber(1) * 1.5f, TrillionNumber(1));
    EXPECT_EQ(TrillionNumber(123456) * 2.0f, TrillionNumber(246912));
    EXPECT_EQ(TrillionNumber(1500) * -2.0f, TrillionNumber()) << "a negative factor gives zero";
    EXPECT_LE((largest() * 1e30f).getValue(31), 999) << "every group stays below the base";

    TrillionNumber sum(10);
    EXPECT_EQ(sum += TrillionNumber(5), TrillionNumber(15));
    EXPECT_EQ(sum -= TrillionNumber(20), TrillionNumber(0));
    sum = 4;
    EXPECT_EQ(sum *= 2.5f, TrillionNumber(10));
    EXPECT_EQ(sum + 5, TrillionNumber(15));
    EXPECT_EQ(sum - (-5), TrillionNumber(10)) << "a negative integer counts as 0";

    EXPECT_FLOAT_EQ(TrillionNumber(3000) / TrillionNumber(1500), 2.0f);
    // Division by zero yields 0, not infinity.
    EXPECT_FLOAT_EQ(TrillionNumber(3000) / TrillionNumber(0), 0.0f);
    EXPECT_FLOAT_EQ(TrillionNumber(0) / TrillionNumber(3000), 0.0f);
}

TEST_F(TrillionNumberTest, Comparisons) {
    const TrillionNumber a(1000005);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a > a);
    EXPECT_FALSE(a < a);
    EXPECT_FALSE(a != a);
    EXPECT_TRUE(a > 1000004);
    EXPECT_TRUE(a < TrillionNumber(2000000));
    // The higher group decides, although the lowest group alone would say 999 against 0.
    EXPECT_TRUE(TrillionNumber(999) < TrillionNumber(1000));
    EXPECT_TRUE(a != 5);
}
