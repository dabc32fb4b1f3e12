/*
 * Hands out the bridge to Java code and writes floats the way Java's Float.toString does.
 * JavaBridge() returns the bridge installed on the current platform or else a shared fallback
 * whose classes accept static calls and do nothing, so there is an object to refer to in either
 * case. JavaFloatText() does not use the bridge: it settles NaN, infinities and zeros first, then
 * picks fixed or scientific digits by magnitude.
 */
#include "platform/java_bridge.h"

#include <charconv>
#include <cmath>

#include "platform/platform.h"

namespace engine {
namespace {

class NullJavaClass final : public IJavaClass {
public:
    explicit NullJavaClass(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    void CallStatic(const std::string&, const std::vector<JavaValue>&) override {}
    JavaObject CallStaticObject(const std::string&, const std::vector<JavaValue>&) override { return {}; }

private:
    std::string name_;
};

class NullJavaBridge final : public IJavaBridge {
public:
    std::unique_ptr<IJavaClass> FindClass(const std::string& className) override {
        return std::make_unique<NullJavaClass>(className);
    }
};

// Shortest digits that read back as the same float, in the given format.
std::string ShortestText(float value, std::chars_format format) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

}  // namespace

IJavaBridge& JavaBridge() {
    // Lives for the whole run, so the returned reference stays valid; the installed bridge is
    // looked up again on each call.
    static NullJavaBridge fallback;
    const auto& installed = Platform::Current().javaBridge;
    return installed ? *installed : fallback;
}

std::string JavaFloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Zero has to be caught here: its magnitude is below 1e-3, so it would come out in scientific
    // form.
    if (value == 0.0f) return std::signbit(value) ? "-0.0" : "0.0";
    const float magnitude = std::fabs(value);
    if (magnitude >= 1e-3f && magnitude < 1e7f) {
        std::string text = ShortestText(value, std::chars_format::fixed);
        if (text.find('.') == std::string::npos) text += ".0";
        return text;
    }
    // Java's computerized scientific notation: "1.0E7", "1.5E-4".
    std::string text = ShortestText(value, std::chars_format::scientific);
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    // std::to_chars writes 1e7 as "1e+07"; stoi reads "+07" as 7, which gives "1.0E7".
    int exponent = std::stoi(text.substr(e + 1));
    return mantissa + "E" + std::to_string(exponent);
}

}  // namespace engine
