// An ads manager for picker tests: it keeps every rewarded request until the
// test answers it, and records the cancelled placements. Register it with
// AdsModule::AdsManagerLink::Register(ads, owner) for as long as `owner` lives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/ads_manager_link.h"

namespace test_support {

class ScriptedAds : public AdsModule::IAdsManager {
public:
    struct Request {
        std::string placement;
        AdsModule::AdCallback callback;
    };
    void ShowInterstitial(const std::string&, AdsModule::AdCallback) override {}
    void CancelInterstitial(const std::string&) override {}
    void ShowReward(const std::string& placementName, AdsModule::AdCallback callback) override {
        requests.push_back({placementName, std::move(callback)});
    }
    void CancelReward(const std::string& placementName) override { cancelled.push_back(placementName); }

    // Answers the oldest open request.
    void Answer(AdsModule::AdStatus status) {
        ASSERT_FALSE(requests.empty());
        Request request = std::move(requests.front());
        requests.erase(requests.begin());
        if (request.callback) request.callback(status);
        ++answered;
    }

    std::vector<Request> requests;
    std::vector<std::string> cancelled;
    int answered = 0;
};

}  // namespace test_support
