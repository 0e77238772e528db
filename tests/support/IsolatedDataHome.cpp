// Keeps every test off the developer's own save: for the whole run the default writable directory
// lies inside a fresh temporary directory, whatever a test resets. The game's storage identity is
// installed as start-up does.
#include "storage/StorageIdentity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class IsolatedDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/kobaru-data-home-XXXXXX";
        const char* created = mkdtemp(pattern);
        ASSERT_NE(created, nullptr);
        directory_ = created;
        setenv("XDG_DATA_HOME", directory_.c_str(), 1);
        StorageIdentity::install();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

private:
    std::string directory_;
};

[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new IsolatedDataHome);

} // namespace
