#pragma once

// What the ad manager tells the one registered listener of each kind, on the main thread.
class AdsVideoListener {
public:
    virtual void onAdsVideoReady() = 0;
    virtual void onAdsVideoStarted() = 0;
    virtual void onAdsVideoReward() = 0;
    virtual void onAdsVideoClosed() = 0;
    virtual void onAdsVideoFailed() = 0;

protected:
    ~AdsVideoListener() = default;
};

class AdsInterstitialListener {
public:
    virtual void onAdsInterstitialReady() {}
    virtual void onAdsInterstitialStarted() = 0;
    virtual void onAdsInterstitialReward() {}
    virtual void onAdsInterstitialClosed() = 0;
    virtual void onAdsInterstitialFailed() {}

protected:
    ~AdsInterstitialListener() = default;
};

// The outcome of a click ad: the page reported a reward, or no reward.
class AdsClickListener {
public:
    virtual void onAdsClickOK() = 0;
    virtual void onAdsClickNG() = 0;

protected:
    ~AdsClickListener() = default;
};
