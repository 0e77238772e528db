#pragma once

// Hears the player's answer to the rating prompt or the store page.
class StoreReviewListener {
public:
    virtual ~StoreReviewListener() = default;
    virtual void onStoreReviewRated() = 0;
    // Declined, or asked to be reminded later.
    virtual void onStoreReviewPostponed() = 0;
};
