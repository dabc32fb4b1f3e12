#include "platform/scene/text_format.h"

namespace engine::scene_detail {

namespace {

constexpr std::size_t kWidth = 110;  // characters a line may take before a value is broken up

std::string Inline(const Json& v) {
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(*it);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i]);
        return out + "]";
    }
    return v.dump();
}

std::string Pad(std::size_t n) { return std::string(n, ' '); }

// `column` is where the value starts on its line.
std::string Value(const Json& v, std::size_t indent, std::size_t column) {
    std::string flat = Inline(v);
    if (!v.is_structured() || v.empty() || column + flat.size() <= kWidth) return flat;
    std::string out = v.is_object() ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        std::string line = Pad(indent + 2);
        if (v.is_object()) line += Json(it.key()).dump() + ": ";
        out += line + Value(*it, indent + 2, line.size()) + (i + 1 < v.size() ? ",\n" : "\n");
    }
    return out + Pad(indent) + (v.is_object() ? "}" : "]");
}

}  // namespace

std::string FormatScene(const Json& assets, const Json& objects) {
    std::string out = "{\n";
    if (!assets.empty()) {
        out += "  \"assets\": {\n";
        std::size_t i = 0;
        for (auto it = assets.begin(); it != assets.end(); ++it, ++i) {
            std::string line = "    " + Json(it.key()).dump() + ": ";
            out += line + Value(*it, 4, line.size()) + (i + 1 < assets.size() ? ",\n" : "\n");
        }
        out += "  },\n";
    }
    out += "  \"objects\": [\n";
    for (std::size_t n = 0; n < objects.size(); ++n) {
        const Json& o = objects[n];
        out += "    {\n";
        std::size_t i = 0;
        for (auto it = o.begin(); it != o.end(); ++it, ++i) {
            std::string line = "      " + Json(it.key()).dump() + ": ";
            std::string value;
            if (it.key() == "components") {
                value = "[\n";
                for (std::size_t c = 0; c < it->size(); ++c)
                    value += Pad(8) + Value((*it)[c], 8, 8) + (c + 1 < it->size() ? ",\n" : "\n");
                value += Pad(6) + "]";
            } else {
                value = Value(*it, 6, line.size());
            }
            out += line + value + (i + 1 < o.size() ? ",\n" : "\n");
        }
        out += std::string("    }") + (n + 1 < objects.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

}  // namespace engine::scene_detail
