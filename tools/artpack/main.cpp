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
    std::cerr << "usage: kobaru-artpack --manifest FILE --out DIRECTORY [--game-data FILE]\n"
                 "  draws the placeholder art pack the manifest lists into DIRECTORY; the game-data file,\n"
                 "  when it exists, gives each food's level and number of animation frames\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string manifestPath;
    std::string outputDirectory;
    std::string gameDataPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "kobaru-artpack: " << option << " needs a value\n";
            printUsage();
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--manifest") {
            manifestPath = value;
        } else if (option == "--out") {
            outputDirectory = value;
        } else if (option == "--game-data") {
            gameDataPath = value;
        } else {
            std::cerr << "kobaru-artpack: unknown option " << option << "\n";
            printUsage();
            return 2;
        }
    }
    if (manifestPath.empty() || outputDirectory.empty()) {
        printUsage();
        return 2;
    }
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        std::cerr << "kobaru-artpack: cannot read the manifest " << manifestPath << "\n";
        return 1;
    }
    std::ostringstream manifest;
    manifest << in.rdbuf();
    const artpack::FoodTable foods = artpack::FoodTable::fromGameDataFile(gameDataPath);
    artpack::ArtPackPlan plan;
    std::string error;
    if (!artpack::loadArtPackPlan(manifest.str(), foods, plan, error)) {
        std::cerr << "kobaru-artpack: " << manifestPath << ": " << error << "\n";
        return 1;
    }
    try {
        if (!artpack::writeArtPack(plan, outputDirectory, error)) {
            std::cerr << "kobaru-artpack: " << error << "\n";
            return 1;
        }
    } catch (const std::exception& failure) {
        std::cerr << "kobaru-artpack: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
