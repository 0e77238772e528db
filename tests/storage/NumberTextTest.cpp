/*
 * Tests the conversion of text to integers and real numbers: how much of a text is read, what text
 * without a number gives, and what happens beyond the range. Finite results are also compared with
 * strtod, which serves as a reference only while the process is in the "C" locale. The last test
 * switches to a locale with a decimal comma and shows that NumberText does not follow it. The
 * class that makes the switch puts "C" back, so tests that run later keep a valid reference.
 */
#include "storage/NumberText.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Puts a comma-decimal locale in place for LC_NUMERIC, compiling one into a temporary directory when the
// system has none; restores "C" when it goes.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
            active_ = true;
            return;
        }
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + directory_.file("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) > 1) { // 1 reports warnings only
            return;
        }
        // LOCPATH tells the C library where to look for compiled locales, so it has to be set
        // before the second setlocale call. It names the directory above the compiled locale.
        setenv("LOCPATH", directory_.path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaDecimalLocale() {
        // The members are destroyed after this body, so the locale is out of use before its files
        // are deleted.
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    TempDirectory directory_;
    bool active_ = false;
};

} // namespace

// Reading stops at the first character that does not fit, so "1.9" gives 1, and a second sign
// leaves no number, so "+-8" gives 0. Numbers beyond the range end at the nearest limit:
// 99999999999 becomes the int32 maximum but fits an int64. DataManager differs here, as its int
// load gives -1 for that text.
TEST(NumberText, IntegersReadAsTheCLibraryReadsThemAndClampBeyondRange) {
    const struct {
        const char* text;
        int64_t asInt32;
        int64_t asInt64;
    } cases[] = {
        {"42", 42, 42},
        {"  \t-17xyz", -17, -17},
        {"+8", 8, 8},
        {"+-8", 0, 0},
        {"--8", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"1.9", 1, 1},
        {"2147483647", kInt32Max, kInt32Max},
        {"-2147483648", kInt32Min, kInt32Min},
        {"99999999999", kInt32Max, 99999999999},
        {"-99999999999", kInt32Min, -99999999999},
        {"9223372036854775807", kInt32Max, kInt64Max},
        {"-9223372036854775808", kInt32Min, kInt64Min},
        {"123456789012345678901234567890", kInt32Max, kInt64Max},
        {"-123456789012345678901234567890", kInt32Min, kInt64Min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::toInt32(c.text), c.asInt32) << c.text;
        EXPECT_EQ(NumberText::toInt64(c.text), c.asInt64) << c.text;
    }
}

TEST(NumberText, RealNumbersReadAsStrtodInTheCLocale) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {" -2.25e2abc", -225},
        {"+.5", 0.5},
        {"7", 7},
        {"1e-3", 0.001},
        {"0x10", 16},
        {"0X1p-1", 0.5},
        {"-0x", -0.0},
        {"abc", 0},
        {"", 0},
        {"1,5", 1},
        {"1e999", 1.7976931348623157e308},
        {"-1e999", -1.7976931348623157e308},
        {"0.0001e-999", 0},
        {"12345678901234567890123e-5", 123456789012345678.90123},
    };
    for (const auto& c : cases) {
        // This comparison takes 0.0 and -0.0 as equal, so the "-0x" case does not check the sign.
        EXPECT_DOUBLE_EQ(NumberText::toDouble(c.text), c.value) << c.text;
        const double standard = std::strtod(c.text, nullptr);
        // strtod returns infinity for 1e999 where NumberText gives the largest double, so such
        // cases are left out of the comparison.
        if (std::isfinite(standard)) {
            EXPECT_DOUBLE_EQ(NumberText::toDouble(c.text), standard) << c.text << " differs from strtod";
        }
    }
    // Hundreds of digits and no exponent: beyond the range they read as its nearest end, and nothing is
    // read past the text (the view below stops before an exponent that would make it small).
    const std::string hundreds(400, '0');
    // The powers are far outside a double's range: 1e400 against about 1.8e308, 16^400 = 2^1600
    // against 2^1024, and 1e-401, which is below the smallest positive double and so reads as 0.
    const struct {
        std::string text;
        double value;
    } longCases[] = {
        {"1" + hundreds, std::numeric_limits<double>::max()},
        {"-1" + hundreds + "x", -std::numeric_limits<double>::max()},
        {"0." + hundreds + "1", 0},
        {"0x1" + hundreds, std::numeric_limits<double>::max()},
        {"0x0." + hundreds + "1", 0},
    };
    for (const auto& c : longCases) {
        EXPECT_EQ(NumberText::toDouble(c.text), c.value) << c.text.substr(0, 8) << "... of " << c.text.size();
    }
    const std::string withExponent = "1" + hundreds + "e-500";
    // The view holds the 1 and its 400 zeros, so the result is the maximum. Reading on into
    // "e-500" would give 1e-100 instead.
    EXPECT_EQ(NumberText::toDouble(std::string_view(withExponent).substr(0, 401)), std::numeric_limits<double>::max());
    // Infinity written out as a word stays infinite; only numbers that overflow are held to the
    // largest finite value.
    EXPECT_TRUE(std::isinf(NumberText::toDouble("inf")));
    EXPECT_TRUE(std::isnan(NumberText::toDouble("nan")));
    // 1e300 fits a double but not a float, so the limit has to be applied again for the narrower
    // type.
    EXPECT_FLOAT_EQ(NumberText::toFloat("1e300"), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(NumberText::toFloat("-1e300"), -std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(NumberText::toFloat("0.1"), 0.1f);
}

TEST(NumberText, TheProcessLocaleDoesNotChangeTheDecimalMark) {
    CommaDecimalLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no comma-decimal locale can be set up here";
    }
    // Proves that the locale is really in force: strtod now stops at the point and reads 1.
    // Without this the checks below could pass in the "C" locale and show nothing.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale reads a comma as its decimal mark";
    EXPECT_DOUBLE_EQ(NumberText::toDouble("1.5"), 1.5);
    EXPECT_FLOAT_EQ(NumberText::toFloat("1.5"), 1.5f);
    // The comma must not become a decimal mark either, so reading stops at it.
    EXPECT_DOUBLE_EQ(NumberText::toDouble("1,5"), 1.0);
}
