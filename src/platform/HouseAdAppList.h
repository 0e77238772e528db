#pragma once

#include <string>
#include <vector>

// The house-ad server's list of the maker's other apps and the launch counter that rotates through
// them, one app per launch.
class HouseAdAppList {
public:
    struct App {
        std::string image;
        std::string link;
    };

    static constexpr int MAX_LAUNCH_COUNT = 6;
    static constexpr int FIRST_LAUNCH = -1;

    // The members "App1", "App2" and "App3" of a JSON object, in that order, each with its "img" and
    // "URL" strings. A member that is not an object is skipped; an "img" or "URL" that is missing or
    // not a string reads as empty. Anything but an object gives no apps.
    static std::vector<App> parse(const std::string& body);

    // The counter of this launch from the stored one: 0 on the first launch, then 1 ... 6 in turn. A
    // stored value outside -1 ... 6 counts as a first launch.
    static int nextLaunchCount(int stored);

    // Which of `count` apps this launch shows: (launch + count - 1) mod count, never negative.
    static size_t pick(int launchCount, size_t count);
};
