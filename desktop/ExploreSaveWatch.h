#pragma once

#include <optional>
#include <string>
#include <vector>

// The save on disk as the rules allow it to move: it always parses, the points go down only in the
// same interval as something is bought, nothing owned is ever lost and the best score never goes
// down, also across a restart of the player.
class ExploreSaveWatch {
public:
    struct Progress {
        int points = 0;
        int best = 0;
        // Every "bought" flag of the save, in one fixed order.
        std::vector<bool> owned;
    };

    // Reads the file at path; an absent file is a save not yet written.
    explicit ExploreSaveWatch(std::string path) : path_(std::move(path)) {}

    // Reads the save again; false, with the reason, when it does not parse or a rule is broken.
    bool check(std::string& failure);

    // The last progress seen, as one word for the step log; restore takes it back after a restart.
    std::string state() const;
    bool restore(const std::string& state);

private:
    std::optional<Progress> read(std::string& failure) const;

    std::string path_;
    std::optional<Progress> last_;
};
