#pragma once

// Hears how a share through the Java side ended.
class SocialShareListener {
public:
    virtual ~SocialShareListener() = default;
    virtual void onShareSuccess() = 0;
    virtual void onShareFailure() = 0;
};
