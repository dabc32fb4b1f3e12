/*
 * Declares the sandbox's settings and turns their text values into SandboxAdOptions. Both
 * directions take their defaults from a default-constructed SandboxAdOptions, so a default is
 * changed in that struct alone. Each reader treats a missing key as a silent default and a
 * malformed value as a logged one, so reading always yields usable options. OutcomeName supplies
 * the words for declaring, parsing and logging outcomes.
 */
#include <cmath>
#include <cstdlib>

#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/log.h"

namespace engine::ads_sandbox {

namespace {

// The outcomes ReadOutcome can recognise. A new one must be added here and to OutcomeName, and to
// the wording of the error and of the setting's description.
constexpr SandboxOutcome kOutcomes[] = {SandboxOutcome::Player, SandboxOutcome::Watch, SandboxOutcome::CloseEarly,
                                        SandboxOutcome::FailToPlay};

std::string Number(double value) {
    // to_string writes six decimals, which are trimmed here: 1.5 goes from "1.500000" to "1.5",
    // and 5 from "5.000000" to "5." and then "5". The point stops the trimming, so the zeros of
    // 100 survive. Anything finer than six decimals is lost.
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

const std::string* Find(const SettingValues& values, const char* key) {
    auto it = values.find(key);
    // Null means the key is absent, which callers keep apart from an empty value. The pointer
    // refers into values and is good only as long as that map's entry is.
    return it == values.end() ? nullptr : &it->second;
}

void Bad(const char* key, const std::string& expected, const std::string& fallback) {
    LogError(std::string("Setting \"") + key + "\" must be " + expected + "; using " + fallback);
}

// A finite number >= 0, else the default (logged).
double ReadAmount(const SettingValues& values, const char* key, double fallback) {
    const std::string* text = Find(values, key);
    if (!text) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // The whole text must be a number: "1.5s" stops at the s and is refused. Empty text needs its
    // own test, because there strtod stops at the start, which is also the end. "nan", "inf" and
    // an overflowing "1e999" fail isfinite. Zero is accepted.
    if (text->empty() || end != text->c_str() + text->size() || !std::isfinite(value) || value < 0) {
        Bad(key, "a number of 0 or more", Number(fallback));
        return fallback;
    }
    return value;
}

bool ReadBool(const SettingValues& values, const char* key, bool fallback) {
    const std::string* text = Find(values, key);
    if (!text) return fallback;
    // Exact, case-sensitive matches; "True" or "yes" is logged and gives the fallback.
    if (*text == "true" || *text == "1") return true;
    if (*text == "false" || *text == "0") return false;
    Bad(key, "true or false", fallback ? "true" : "false");
    return fallback;
}

SandboxOutcome ReadOutcome(const SettingValues& values, const char* key, SandboxOutcome fallback) {
    const std::string* text = Find(values, key);
    if (!text) return fallback;
    for (SandboxOutcome outcome : kOutcomes)
        if (*text == OutcomeName(outcome)) return outcome;
    Bad(key, "one of player, watch, close_early, fail_to_play", OutcomeName(fallback));
    return fallback;
}

}  // namespace

const char* OutcomeName(SandboxOutcome outcome) {
    switch (outcome) {
        case SandboxOutcome::Player: return "player";
        case SandboxOutcome::Watch: return "watch";
        case SandboxOutcome::CloseEarly: return "close_early";
        case SandboxOutcome::FailToPlay: return "fail_to_play";
    }
    // Reached only for a value outside the enumerators. With no default label above, a compiler
    // that warns about unhandled enumerators can still point out a missing case.
    return "player";
}

void DeclareSandboxAdSettings() {
    const SandboxAdOptions d;
    Settings::Declare({kFillSetting, d.fill ? "true" : "false", false,
                       "Sandbox ad network: whether loads succeed (false: every load fails with no fill)"});
    Settings::Declare({kLoadSecondsSetting, Number(d.loadSeconds), false,
                       "Sandbox ad network: real seconds a requested ad takes to load"});
    Settings::Declare({kOutcomeSetting, OutcomeName(d.outcome), false,
                       "Sandbox ad network: what a shown ad does: player (closed by the person at the window), "
                       "watch (closes after its countdown, rewarded), close_early (closes halfway, no reward), "
                       "fail_to_play"});
    Settings::Declare({kAdSecondsSetting, Number(d.adSeconds), false,
                       "Sandbox ad network: countdown of a shown ad, seconds"});
    Settings::Declare({kRevenueSetting, Number(d.revenue), false,
                       "Sandbox ad network: publisher revenue reported for each impression"});
}

SandboxAdOptions SandboxAdOptionsFrom(const SettingValues& values) {
    const SandboxAdOptions d;
    SandboxAdOptions options;
    // Each key is read on its own, so one bad value does not spoil the others: fill "yes" with
    // load seconds "3" logs one error and gives true and 3.
    options.fill = ReadBool(values, kFillSetting, d.fill);
    options.loadSeconds = ReadAmount(values, kLoadSecondsSetting, d.loadSeconds);
    options.outcome = ReadOutcome(values, kOutcomeSetting, d.outcome);
    options.adSeconds = ReadAmount(values, kAdSecondsSetting, d.adSeconds);
    options.revenue = ReadAmount(values, kRevenueSetting, d.revenue);
    return options;
}

}  // namespace engine::ads_sandbox
