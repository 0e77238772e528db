#pragma once

#include <string>
#include <string_view>
#include <vector>

// The house-ad server's app list: a JSON object whose members "App1", "App2" and "App3" (each
// optional) carry an app's promotional image ("img") and its page ("URL").
struct CrossPromotionEntry {
    std::string imageUrl;
    std::string link;
};

class CrossPromotionList {
public:
    // The entries in member order; empty for a body that is no JSON object. A missing or non-string
    // "img" or "URL" reads as empty.
    static std::vector<CrossPromotionEntry> parse(std::string_view body);
    // The entry for this launch: (launch count + n - 1) mod n of n entries, so launches rotate through
    // them; null for none.
    static const CrossPromotionEntry* pick(const std::vector<CrossPromotionEntry>& entries, int launchCount);
};
