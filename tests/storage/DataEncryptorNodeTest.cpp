/*
 * Compares DataEncryptor with the xxtea-node package in both directions. The test writes each
 * plain text, key and own ciphertext to a file as one line, runs a small Node script over it, and
 * reads back the package's ciphertext and its decryption of ours. Lines and cases are matched by
 * position alone, so both loops must walk the cases in the same order. Without Node or the package
 * the test is skipped.
 */
#include "engine/core/Base64.h"
#include "storage/DataEncryptor.h"
#include "support/ShellCommand.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Reads "plainHex keyHex ourBase64" lines and prints, per line, the package's encryption of the
// plain bytes and its decryption of our text.
constexpr const char* kScript = R"(
const xxtea = require(process.argv[2]);
const lines = require('fs').readFileSync(0, 'utf8').trim().split('\n');
for (const line of lines) {
    const [plain, key, ours] = line.split(' ');
    const k = Buffer.from(key, 'hex');
    const encrypted = Buffer.from(xxtea.encrypt(Buffer.from(plain, 'hex'), k)).toString('base64');
    const decrypted = Buffer.from(xxtea.decrypt(Buffer.from(ours, 'base64'), k)).toString('hex');
    console.log(encrypted + ' ' + decrypted);
}
)";

} // namespace

TEST(DataEncryptorNode, OutputIsByteIdenticalToXxteaNode) {
    const std::string package = std::string(KOBARU_XXTEA_NODE_DIR) + "/node_modules/xxtea-node";
    if (std::system("node --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "node is not installed";
    }
    if (!std::filesystem::exists(package + "/package.json")) {
        GTEST_SKIP() << "xxtea-node is not installed in the build tree (the npm install step could not run)";
    }

    std::vector<std::pair<std::string, std::string>> cases;
    std::string bytes;
    // Starts at 1 because an empty text would come back as an empty field, which the reading with
    // >> below would skip, shifting the later fields.
    for (int length = 1; length <= 40; ++length) {
        // The cast keeps the low eight bits: length 1 gives 84 and length 4 gives 303 - 256 = 47.
        // Bytes above 127 occur too, so the text is not plain ASCII.
        bytes.push_back(static_cast<char>(length * 73 + 11));
        cases.emplace_back(bytes, std::string("Plum=rice/K4"));
        // Keys of 0 to 19 bytes, on both sides of XXTEA's 16. At lengths 20 and 40 the key is
        // empty, and split(' ') in the script still yields it as an empty field.
        cases.emplace_back(bytes, bytes.substr(0, length % 20));
    }
    cases.emplace_back(std::string(1000, '\xff'), std::string("0123456789abcdefghij"));

    TempDirectory directory;
    directory.write("check.js", kScript);
    std::ostringstream input;
    for (const auto& [plain, key] : cases) {
        input << hexDigits(plain) << ' ' << hexDigits(key) << ' ' << DataEncryptor::getInstance().encrypt(plain, key)
              << '\n';
    }
    directory.write("input.txt", input.str());

    const std::string command =
        "node " + directory.file("check.js") + " " + package + " < " + directory.file("input.txt");
    const CommandRun run = runCommand(command);
    ASSERT_EQ(run.status, 0) << run.out;

    std::istringstream lines(run.out);
    for (const auto& [plain, key] : cases) {
        std::string theirs;
        std::string decryptedHex;
        ASSERT_TRUE(lines >> theirs >> decryptedHex);
        EXPECT_EQ(DataEncryptor::getInstance().encrypt(plain, key), theirs)
            << hexDigits(plain) << " key " << hexDigits(key);
        // Node prints hex in lower case, so hexDigits has to do the same.
        EXPECT_EQ(decryptedHex, hexDigits(plain));
    }
}
