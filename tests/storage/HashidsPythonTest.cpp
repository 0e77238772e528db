/*
 * Checks that the Hashids class and Python's hashids package agree on random inputs, for number
 * lists and for hex texts. The test writes one line per case with its own hashes, lets a Python
 * script encode the same input and decode those hashes, and then reads four results per line. It
 * compares the hashes and also decodes the package's hashes itself, so each side reads what the
 * other wrote. Results are matched to cases by order. Without Python or its package the test is
 * skipped.
 */
#include "storage/Hashids.h"
#include "support/ShellCommand.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Behind an "x", so that an empty text is never an empty field.
std::string hex(const std::string& bytes) {
    return "x" + hexDigits(bytes);
}

// Reads "salt minLength alphabet numbers ourHash hexText ourHexHash" lines (texts hex-encoded behind
// an "x", numbers joined by ",") and prints, per line, the package's hash of the numbers, its decoding
// of our hash, its hex hash and its decoding of our hex hash.
constexpr const char* kScript = R"(
import sys
from hashids import Hashids
text = lambda field: bytes.fromhex(field[1:]).decode('ascii')
for line in sys.stdin.read().split('\n'):
    if not line:
        continue
    salt, min_length, alphabet, numbers, ours, hex_text, ours_hex = line.split(' ')
    codec = Hashids(salt=text(salt), min_length=int(min_length), alphabet=text(alphabet))
    values = [int(n) for n in numbers.split(',')]
    decoded = ','.join(str(n) for n in codec.decode(text(ours))) or '-'
    print(codec.encode(*values), decoded, codec.encode_hex(text(hex_text)) or '-', codec.decode_hex(text(ours_hex)) or '-')
)";

// One set of codec settings with the two inputs hashed under it: a number list and a hex text.
struct Case {
    std::string salt;
    unsigned int minLength;
    std::string alphabet;
    std::vector<uint64_t> numbers;
    std::string hexText;
};

std::vector<Case> randomCases(int count) {
    // The fixed seed gives the same cases on each run, so a failure can be repeated. Another
    // standard library may shuffle differently and so give other cases.
    std::mt19937_64 random(20240611);
    const std::string printable = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                  "abcdefghijklmnopqrstuvwxyz{|}~";
    std::vector<Case> cases;
    for (int i = 0; i < count; ++i) {
        Case c;
        for (size_t n = random() % 24; n > 0; --n) {
            c.salt.push_back(printable[random() % printable.size()]);
        }
        // The printable set has no space, so every fifth salt gets some. They would break the
        // space-separated input lines if the texts were not sent as hex.
        if (i % 5 == 0) {
            c.salt += " with spaces";
        }
        c.minLength = static_cast<unsigned int>(random() % 3 == 0 ? 0 : random() % 40);
        std::string pool = i % 3 == 0 ? std::string(hashidsxx::Hashids::kDefaultAlphabet) : printable;
        std::shuffle(pool.begin(), pool.end(), random);
        // A length from 16, the least Hashids accepts, up to the whole pool: for the 94 printable
        // characters, 16 + (0 to 78). Cutting from a shuffled pool without repeats keeps the
        // characters distinct.
        c.alphabet = pool.substr(0, 16 + random() % (pool.size() - 15));
        for (size_t n = 1 + random() % 8; n > 0; --n) {
            // Choosing the bit count first spreads the numbers over all sizes; plain random values
            // would nearly all be huge. With 3 bits the mask is 7, and with 0 bits the number is
            // 0.
            const int bits = static_cast<int>(random() % 65);
            // Shifting a 64-bit value by 64 is undefined, so the full width takes the random value
            // unmasked.
            c.numbers.push_back(bits == 64 ? random() : random() & ((uint64_t{1} << bits) - 1));
        }
        for (size_t n = 1 + random() % 40; n > 0; --n) {
            // The 22 characters include both cases of the hex letters, which is why the decoded
            // text is compared in lower case.
            c.hexText.push_back("0123456789abcdefABCDEF"[random() % 22]);
        }
        cases.push_back(c);
    }
    return cases;
}

std::string joined(const std::vector<uint64_t>& numbers) {
    std::string text;
    for (const uint64_t n : numbers) {
        text += (text.empty() ? "" : ",") + std::to_string(n);
    }
    // An empty list becomes "-", the same mark the script prints for a failed decoding, so the two
    // can be compared as text.
    return text.empty() ? "-" : text;
}

std::string lowercase(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

TEST(HashidsPython, AgreesWithPython3HashidsBothWays) {
    const std::string python = KOBARU_DEBIAN_PYTHON;
    // CMake leaves a value ending in NOTFOUND when it does not find a program. Testing for that
    // first avoids running it as a command.
    if (python.find("NOTFOUND") != std::string::npos ||
        std::system((python + " -c 'import hashids' >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "python3-hashids is not installed (scripts/packages.txt lists it)";
    }

    const std::vector<Case> cases = randomCases(400);
    TempDirectory directory;
    directory.write("check.py", kScript);
    std::ostringstream input;
    for (const Case& c : cases) {
        const hashidsxx::Hashids codec(c.salt, c.minLength, c.alphabet);
        input << hex(c.salt) << ' ' << c.minLength << ' ' << hex(c.alphabet) << ' ' << joined(c.numbers) << ' '
              << hex(codec.encode(c.numbers)) << ' ' << hex(c.hexText) << ' ' << hex(codec.encodeHex(c.hexText))
              << '\n';
    }
    directory.write("input.txt", input.str());

    const std::string command = python + " " + directory.file("check.py") + " < " + directory.file("input.txt");
    const CommandRun run = runCommand(command);
    ASSERT_EQ(run.status, 0) << run.out;

    std::istringstream lines(run.out);
    for (const Case& c : cases) {
        const hashidsxx::Hashids codec(c.salt, c.minLength, c.alphabet);
        std::string theirHash, theirDecoding, theirHexHash, theirHexDecoding;
        // Reading with >> is enough because the alphabets have no white space, so a hash is one
        // word, and the script prints "-" where a result would be empty.
        ASSERT_TRUE(lines >> theirHash >> theirDecoding >> theirHexHash >> theirHexDecoding);
        const std::string context = "salt '" + c.salt + "' alphabet '" + c.alphabet + "'";
        EXPECT_EQ(codec.encode(c.numbers), theirHash) << context;
        EXPECT_EQ(theirDecoding, joined(c.numbers)) << context;
        EXPECT_EQ(codec.decode(theirHash), c.numbers) << context;
        EXPECT_EQ(codec.encodeHex(c.hexText), theirHexHash) << context;
        EXPECT_EQ(theirHexDecoding, lowercase(c.hexText)) << context;
        // Case is lost in a hex hash: "aF" encodes as the same value as "af" and comes back as
        // "af".
        EXPECT_EQ(codec.decodeHex(theirHexHash), lowercase(c.hexText)) << context;
    }
}
