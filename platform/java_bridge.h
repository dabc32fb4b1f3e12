// The Android Java bridge: a handle to a Java class by its fully qualified
// name, and calls of that class's static methods by name. Plugins outside the
// game (the tracker, the vibration plugin) are reached this way.
//
// Arguments are Java primitives (int, float), strings (java.lang.String) or
// objects that an earlier call returned (for example a java.lang.Integer made
// by Integer.valueOf). A missing class or method, or an exception inside Java,
// is thrown to the caller as JavaException.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference to a Java object returned by the bridge. `className` is the
// object's class ("java.lang.Integer"), empty for null; `text` is its
// toString() form; `native` is the bridge's own reference (a JNI global
// reference on a device), released when the last copy goes.
struct JavaObject {
    std::string className;
    std::string text;
    std::shared_ptr<void> native;

    bool IsNull() const { return className.empty(); }
};

using JavaValue = std::variant<int, float, std::string, JavaObject>;

// An open handle to one Java class; destroying it releases the handle.
class IJavaClass {
public:
    virtual ~IJavaClass() = default;
    virtual const std::string& Name() const = 0;
    // A static method returning nothing.
    virtual void CallStatic(const std::string& method, const std::vector<JavaValue>& args) = 0;
    // A static method returning an object (null when it returns null).
    virtual JavaObject CallStaticObject(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

class IJavaBridge {
public:
    virtual ~IJavaBridge() = default;
    // Throws JavaException when the class cannot be found.
    virtual std::unique_ptr<IJavaClass> FindClass(const std::string& className) = 0;
};

// The installed platform's bridge (platform/platform.h); without one, a null
// bridge whose classes accept every call and do nothing. Wiring, not game
// state: a process reset leaves it alone.
IJavaBridge& JavaBridge();

// The text Java's Float.toString gives for `value` ("0.5", "1.0", "NaN").
std::string JavaFloatText(float value);

}  // namespace engine
