// Records every event of an ad network as one line of text, with the time
// at which it was raised, so a test compares whole sequences.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ad_network.h"

namespace adsandboxtest {

// The constructor subscribes one handler per event, and each turns its arguments into text and
// passes it to Add. The handlers hold a pointer to this object, so it must not be moved or copied
// and must outlive the last event the network raises.
class EventLog {
public:
    explicit EventLog(engine::IAdNetwork& network) {
        auto& e = network.events();
        e.initialized.Subscribe([this](const std::string& m) { Add("initialized " + m); });
        e.rewardedLoaded.Subscribe([this](const std::string& u) { Add("rewardedLoaded " + u); });
        // Error texts follow " / ", which keeps them apart from the unit id, as in "rewardedFailed
        // r / no fill".
        e.rewardedFailed.Subscribe([this](const std::string& u, const std::string& x) { Add("rewardedFailed " + u + " / " + x); });
        e.rewardedShown.Subscribe([this](const std::string& u) { Add("rewardedShown " + u); });
        e.rewardedFailedToPlay.Subscribe(
            [this](const std::string& u, const std::string& x) { Add("rewardedFailedToPlay " + u + " / " + x); });
        e.rewardReceived.Subscribe([this](const std::string& u, const std::string& label, float amount) {
            char text[32];
            // %g drops trailing zeros, so an amount of 1.0 is written as "1" and expected lines
            // stay short.
            std::snprintf(text, sizeof text, "%g", amount);
            Add("rewardReceived " + u + " " + label + " " + text);
        });
        e.rewardedClosed.Subscribe([this](const std::string& u) { Add("rewardedClosed " + u); });
        e.rewardedExpired.Subscribe([this](const std::string& u) { Add("rewardedExpired " + u); });
        e.rewardedClicked.Subscribe([this](const std::string& u) { Add("rewardedClicked " + u); });
        e.interstitialLoaded.Subscribe([this](const std::string& u) { Add("interstitialLoaded " + u); });
        e.interstitialFailed.Subscribe(
            [this](const std::string& u, const std::string& x) { Add("interstitialFailed " + u + " / " + x); });
        e.interstitialShown.Subscribe([this](const std::string& u) { Add("interstitialShown " + u); });
        e.interstitialDismissed.Subscribe([this](const std::string& u) { Add("interstitialDismissed " + u); });
        e.interstitialExpired.Subscribe([this](const std::string& u) { Add("interstitialExpired " + u); });
        e.interstitialClicked.Subscribe([this](const std::string& u) { Add("interstitialClicked " + u); });
        e.leavingApplication.Subscribe([this](const std::string& u) { Add("leavingApplication " + u); });
        e.impressionTracked.Subscribe([this](const engine::AdImpression& i) {
            char revenue[32];
            // An impression without a revenue is written as -1, which keeps it apart from a
            // revenue of 0.
            std::snprintf(revenue, sizeof revenue, "%g", i.publisherRevenue.value_or(-1));
            Add("impression " + i.adUnitId + " " + revenue + " " + i.precision + " " + i.networkName + " " +
                i.networkPlacementId);
        });
    }

    // Seconds written before each line (the test keeps it current).
    double now = 0;
    // Off by default, so tests that care only about the order of events can compare plain lines.
    bool withTimes = false;
    std::vector<std::string> lines;

    // Leaves the clock and the time setting as they are.
    void Clear() { lines.clear(); }

private:
    // The stamp is taken from now at the moment of the event, so the test must advance now before
    // it updates the network.
    void Add(std::string line) {
        if (withTimes) {
            char stamp[32];
            // One decimal hides floating-point residue: fifteen frames of 0.1 print as "1.5",
            // giving "1.5 rewardedLoaded u".
            std::snprintf(stamp, sizeof stamp, "%.1f ", now);
            line = stamp + line;
        }
        lines.push_back(std::move(line));
    }
};

}  // namespace adsandboxtest
