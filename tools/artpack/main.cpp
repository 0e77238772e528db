/*
 * Runs the command line tool: it collects the options, reads the manifest into memory, builds a
 * plan from it with the food table, and writes the pack into the output directory. Each step needs
 * the result of the one before, and the first failure ends the run with a message on the error
 * stream. Exit code 2 means a bad command line, 1 a failure while reading, planning or writing,
 * and 0 success.
 */
#include "artpack/ArtPackWriter.h"
#include "artpack/FoodTable.h"
#include "artpack/Manifest.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void printUsage() {
    std::cerr << "usage: kobaru-artpack --manifest FILE --out DIRECTORY [--game-data FILE] [--pack LAYOUT]\n"
                 "                      [--sounds wav|mp3]\n"
                 "  draws the placeholder art pack the manifest lists into DIRECTORY; the game-data file,\n"
                 "  when it exists, gives each food's level and number of animation frames\n"
                 "  --pack     lays the sheets out as a texture packer would, a comma-separated list of:\n"
                 "             rotated (wide pictures stand upright, turned), trimmed (transparent margins\n"
                 "             cut off, offsets and original sizes kept), mixed-formats (every other sheet\n"
                 "             in format 3); default: every frame upright and whole, format 2\n"
                 "  --sounds   wav (default: WAV bodies under the .mp3 names) or mp3 (real MP3 files)\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string manifestPath;
    std::string outputDirectory;
    std::string gameDataPath;
    artpack::PackOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Options come in pairs with their value, and this is checked before the name is. A lone
        // last word, even an unknown one, is therefore reported as lacking a value.
        if (i + 1 >= argc) {
            std::cerr << "kobaru-artpack: " << option << " needs a value\n";
            printUsage();
            return 2;
        }
        // Advancing i here consumes the value, so one that begins with dashes is still taken as a
        // value. When a path option is repeated, the last one wins.
        const std::string value = argv[++i];
        if (option == "--manifest") {
            manifestPath = value;
        } else if (option == "--out") {
            outputDirectory = value;
        } else if (option == "--game-data") {
            gameDataPath = value;
        } else if (option == "--pack") {
            std::string error;
            // The layout is parsed straight into the options that are later handed to the writer,
            // so a bad list stops the run before any file is read.
            if (!artpack::parsePackLayout(value, options, error)) {
                std::cerr << "kobaru-artpack: " << error << "\n";
                return 2;
            }
        } else if (option == "--sounds" && (value == "wav" || value == "mp3")) {
            // Only the two valid values reach this branch. The next one catches any other value,
            // so it must stay ahead of the unknown-option case to give the more precise message.
            options.mp3 = value == "mp3";
        } else if (option == "--sounds") {
            std::cerr << "kobaru-artpack: --sounds takes wav or mp3, not " << value << "\n";
            return 2;
        } else {
            std::cerr << "kobaru-artpack: unknown option " << option << "\n";
            printUsage();
            return 2;
        }
    }
    // An empty value counts as missing. The game-data path isn't checked here and is passed on
    // empty when the option wasn't given.
    if (manifestPath.empty() || outputDirectory.empty()) {
        printUsage();
        return 2;
    }
    // Binary mode hands the manifest on byte for byte, without newline translation on platforms
    // that do it.
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        std::cerr << "kobaru-artpack: cannot read the manifest " << manifestPath << "\n";
        return 1;
    }
    std::ostringstream manifest;
    manifest << in.rdbuf();
    // The food table has to exist before the plan, which is built from the manifest and the table
    // together.
    const artpack::FoodTable foods = artpack::FoodTable::fromGameDataFile(gameDataPath);
    artpack::ArtPackPlan plan;
    std::string error;
    if (!artpack::loadArtPackPlan(manifest.str(), foods, plan, error)) {
        std::cerr << "kobaru-artpack: " << manifestPath << ": " << error << "\n";
        return 1;
    }
    // Exceptions thrown while writing end like ordinary errors, with a message and exit code 1,
    // instead of terminating the program.
    try {
        if (!artpack::writeArtPack(plan, outputDirectory, error, options)) {
            std::cerr << "kobaru-artpack: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& failure) {
        std::cerr << "kobaru-artpack: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
