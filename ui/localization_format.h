// Positional text templates of the localization tables: "{0}", "{1}", ...
// are replaced by the caller's arguments; "{{" and "}}" stand for literal
// braces. Arguments are given as LocalizedArg, which turns numbers into their
// shortest decimal text ("3", "0.5").
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BaseModule {

struct LocalizedArg {
    std::string text;

    LocalizedArg(std::string value) : text(std::move(value)) {}
    LocalizedArg(const char* value) : text(value ? value : "") {}
    LocalizedArg(std::string_view value) : text(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    LocalizedArg(T value) : text(std::to_string(value)) {}
    LocalizedArg(float value);
    LocalizedArg(double value);
};

using LocalizedArgs = std::vector<LocalizedArg>;

// The template with every placeholder filled, or nullopt when the template
// is malformed (an unclosed or stray brace, a placeholder that is not a
// plain index) or names an argument that was not given.
std::optional<std::string> FormatLocalized(std::string_view pattern, const LocalizedArgs& values);

// The arguments' texts joined with "," (for log messages).
std::string JoinLocalizedArgs(const LocalizedArgs& values);

}  // namespace BaseModule
