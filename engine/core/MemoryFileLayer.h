#pragma once

#include "engine/core/FileLayer.h"

namespace engine {

// A settings file that lives in memory only: every read finds nothing, every write succeeds and is
// dropped, so a run starts fresh and nothing reaches the disk.
class MemoryFileLayer : public FileLayer {
public:
    ReadResult read(const std::string&, std::string&) override { return ReadResult::Missing; }
    bool writeSynced(const std::string&, std::string_view) override { return true; }
    CreateResult createSynced(const std::string&, std::string_view) override { return CreateResult::Created; }
    bool rename(const std::string&, const std::string&) override { return true; }
    bool syncDirectory(const std::string&) override { return true; }
    bool remove(const std::string&) override { return true; }
};

} // namespace engine
