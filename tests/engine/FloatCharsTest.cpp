/*
 * Compares FloatChars::read with std::from_chars over lists of decimal and hexadecimal texts, as
 * double and as float. For a given text both must return the same error code, stop at the same
 * character and leave the same bits in the value, with NaN as the one exception for the bits. The
 * lists supply the hard inputs and one template does the comparison; the expected answers are not
 * written down but come from the standard library in the same run. A last test pins down that
 * reading ends at the given end pointer.
 */
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using engine::FloatChars;

// The texts that matter to the readers of tables, saves and sheets: partial matches, long digit
// strings, ties, the edges of both ranges, subnormals, and what is no number.
std::vector<std::string> decimalTexts() {
    // Some entries turn on a single rounding decision. 9007199254740993 is 2^53 + 1, halfway
    // between two doubles, and goes to the even one, which ends in 992; with .0000000001 behind
    // it, it must go up to the one ending in 994, so no digit may be dropped unseen. 16777217,
    // 2^24 + 1, is the same kind of tie for float.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "1",
                                      "1.5",
                                      "-2.25e2abc",
                                      ".5",
                                      "5.",
                                      ".",
                                      "-",
                                      "+1",
                                      " 1",
                                      "1e",
                                      "1e+",
                                      "1e-3",
                                      "1E5x",
                                      "1.5.5",
                                      "abc",
                                      "inf",
                                      "-Infinity",
                                      "infinit",
                                      "nan",
                                      "NaN(123)",
                                      "-nan",
                                      "0.1",
                                      "0.2",
                                      "0.3",
                                      "3.14159265358979323846",
                                      "1.7976931348623157e308",
                                      "1.7976931348623159e308",
                                      "1e308",
                                      "1e309",
                                      "-1e999",
                                      "2.2250738585072014e-308",
                                      "4.9406564584124654e-324",
                                      "2.4703282292062327e-324",
                                      "2.4703282292062328e-324",
                                      "1e-400",
                                      "0e999",
                                      "0.0001e-999",
                                      "9007199254740993",
                                      "9007199254740993.0000000001",
                                      "12345678901234567890123e-5",
                                      "3.4028235e38",
                                      "3.4028236e38",
                                      "1e39",
                                      "1.4e-45",
                                      "7e-46",
                                      "1e-46",
                                      "16777217",
                                      "0x10",
                                      "1,5"};
    // Overflows: 1e400 is past the largest double, about 1.8e308.
    texts.push_back("1" + std::string(400, '0'));
    // The first digit that counts is in decimal place 401: 1e-401 is below half the smallest
    // subnormal, so it underflows.
    texts.push_back("0." + std::string(400, '0') + "1");
    // Digits and exponent must be weighed together: 1e400 times 1e-390 is 1e10, an ordinary
    // number, though the digits alone overflow.
    texts.push_back("1" + std::string(400, '0') + "e-390");
    // The reverse case: 1e-401 times 1e420 is 1e19, though the digits alone underflow.
    texts.push_back("0." + std::string(400, '0') + "1e420");
    texts.push_back(std::string(800, '9') + "." + std::string(800, '9'));
    return texts;
}

std::vector<std::string> hexTexts() {
    // The format takes no 0x prefix, so "0x1" is the number 0 with the reading stopped at the x.
    // 1p-1075 is half the smallest double, 2^-1074, and ties to zero; 1.0000000000001p-1075 lies
    // just above the tie and rounds up. 1p-150 and 1.000001p-150 do the same for float, whose
    // smallest value is 2^-149.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "1",
                                      "10",
                                      "1p4",
                                      "1P-1",
                                      "-1.8p1",
                                      "ff.8",
                                      ".8",
                                      "8.",
                                      ".",
                                      "-",
                                      "1p",
                                      "1p+",
                                      "1p-x",
                                      "g",
                                      "0x1",
                                      "inf",
                                      "-nan",
                                      "1.fffffffffffffp1023",
                                      "1.fffffffffffff8p1023",
                                      "1p1024",
                                      "1p-1022",
                                      "1p-1074",
                                      "1p-1075",
                                      "1.0000000000001p-1075",
                                      "1.8p-1075",
                                      "3p-1076",
                                      "1.00000000000008",
                                      "1.00000000000018",
                                      "1.000000000000080000001",
                                      "123456789abcdef0123p-80",
                                      "1p-149",
                                      "1p-150",
                                      "1.000001p-150",
                                      "1.fffffep127",
                                      "1.ffffffp127",
                                      "1p99999999999999999999",
                                      "1p-99999999999999999999",
                                      "0.00000000000000000000000001p100"};
    // 300 digits of f come to nearly 16^300 = 2^1200, past the double range, which ends below
    // 2^1024.
    texts.push_back(std::string(300, 'f'));
    // This is 16^-301 = 2^-1204, far under 2^-1074.
    texts.push_back("0." + std::string(300, '0') + "1");
    return texts;
}

template <typename T> void expectSameAsTheStandard(const std::string& text, std::chars_format format) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Both start from the same odd value, exact in float and in double. Where the standard reader
    // fails and leaves its value alone, ours must still hold -7.25 too.
    T ours = T(-7.25);
    T standard = T(-7.25);
    const auto read = FloatChars::read(first, last, ours, format);
    const auto expected = std::from_chars(first, last, standard, format);
    // Cut to 60 characters, since the longest text runs to 1601.
    SCOPED_TRACE(text.substr(0, 60) + (format == std::chars_format::hex ? " (hex)" : "") +
                 (sizeof(T) == sizeof(float) ? " as float" : " as double"));
    EXPECT_EQ(read.ec, expected.ec);
    // Compared as offsets, so a failure prints how many characters were taken: for "1e+" the match
    // is just the 1.
    EXPECT_EQ(read.ptr - first, expected.ptr - first);
    if (std::isnan(standard)) {
        // The sign of a NaN means nothing (the standard reader even drops it in hex).
        EXPECT_TRUE(std::isnan(ours));
    } else {
        using Bits = std::conditional_t<sizeof(T) == sizeof(uint32_t), uint32_t, uint64_t>;
        // Compared as bits, because == would accept 0 where the text says "-0".
        Bits oursBits = 0;
        Bits standardBits = 0;
        std::memcpy(&oursBits, &ours, sizeof(T));
        std::memcpy(&standardBits, &standard, sizeof(T));
        EXPECT_EQ(oursBits, standardBits) << ours << " against " << standard;
    }
}

TEST(FloatChars, ReadsAsTheStandardFromCharsDoesToTheLastBit) {
    for (const std::string& text : decimalTexts()) {
        expectSameAsTheStandard<double>(text, std::chars_format::general);
        // Read as float on its own: going through double could round twice and miss the last bit.
        expectSameAsTheStandard<float>(text, std::chars_format::general);
    }
    for (const std::string& text : hexTexts()) {
        expectSameAsTheStandard<double>(text, std::chars_format::hex);
        expectSameAsTheStandard<float>(text, std::chars_format::hex);
    }
}

TEST(FloatChars, StaysInsideTheTextItIsGiven) {
    // "1.5e3" is only "1.5" here: the reader must not look at what follows the end.
    const std::string text = "1.5e3";
    double value = 0;
    const auto read = FloatChars::read(text.data(), text.data() + 3, value);
    EXPECT_EQ(read.ptr, text.data() + 3);
    EXPECT_EQ(value, 1.5);
    // An empty range is no number, even with readable characters behind its end.
    EXPECT_EQ(FloatChars::read(text.data(), text.data(), value).ec, std::errc::invalid_argument);
}

} // namespace
