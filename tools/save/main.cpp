/*
 * Calls StorageIdentity::install first, then runs the tool without the program name.
 */
#include "SaveTool.h"
#include "storage/StorageIdentity.h"

#include <iostream>

int main(int argc, char** argv) {
    StorageIdentity::install();
    return runSaveTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
