/*
 * Turns arguments into text and fills positional templates with them. FormatLocalized goes through
 * the template once and returns nullopt at the first malformed spot, so a caller never receives
 * half-filled text. Inserted arguments are not scanned again, so braces inside them stay literal.
 */
#include "ui/localization_format.h"

#include <charconv>
#include <cstddef>

namespace BaseModule {
namespace {

template <class F>
std::string ShortestText(F value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

LocalizedArg::LocalizedArg(float value) : text(ShortestText(value)) {}
LocalizedArg::LocalizedArg(double value) : text(ShortestText(value)) {}

std::optional<std::string> FormatLocalized(std::string_view pattern, const LocalizedArgs& values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;  // a closing brace without an opening one
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // Tested before looking for a placeholder, so "{{0}}" comes out as "{0}" and uses no
        // argument.
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view inside = pattern.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
        // The index must fill the braces completely: "{0}" passes, while "{}", "{ 0}", "{-1}" and
        // "{0:N}" are refused.
        if (inside.empty() || error != std::errc() || end != inside.data() + inside.size()) return std::nullopt;
        if (index >= values.size()) return std::nullopt;
        out += values[index].text;
        i = close;
    }
    return out;
}

std::string JoinLocalizedArgs(const LocalizedArgs& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += values[i].text;
    }
    return out;
}

}  // namespace BaseModule
