// Value types for geometry: vectors, quaternions, matrices, colours, boxes,
// planes and rays. Left-handed coordinates, +y up, +z forward; Euler angles in
// degrees applied z, then x, then y.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Plain value structs with component-wise arithmetic and no shared state: most operations return a
// new value, while compound assignment, the writable index operator and the growing calls of
// Bounds change the object in place. Vector3 carries the rest, since quaternions rotate it and
// boxes, planes and rays are built from it. Angles are given in degrees and become radians just
// before the trigonometry, through the two factors here. A rotation typically goes from Euler or
// AngleAxis to a quaternion, is chained by multiplication, applied to vectors, and read back by
// EulerAngles. The rotation formulas expect unit quaternions, and multiplication doesn't
// renormalize its result.
constexpr float Deg2Rad = 3.14159265358979f / 180.0f;
constexpr float Rad2Deg = 180.0f / 3.14159265358979f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // {3, 4} has length 5 and becomes {0.6, 0.8}. A length of 1e-12 or less gives the zero vector
    // instead of dividing by almost nothing, so the result is not always of length 1.
    Vector2 Normalized() const { float m = Magnitude(); return m > 1e-12f ? *this / m : Vector2{}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is taken, landing on z = 0. The way
    // back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // 0 is x, 1 is y and every other index reads z; there is no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    explicit constexpr operator Vector2() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const { float m = Magnitude(); return m > 1e-12f ? *this / m : Vector3{}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. The order matters: right x up
    // gives {0, 0, 1}, which is forward, and swapping the two gives back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Works per component, so the result may be neither input: {1, 5, 0} and {3, 2, 0} give {1, 2,
    // 0}. Bounds relies on this to find box corners.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    // w starts at 1, which makes a default quaternion the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }

    // a * b turns by b first and then by a, so the order of factors matters. Rounding errors build
    // up over long chains; Normalized removes the drift in length.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y,
                w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x,
                w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Rotates v with two cross products instead of building a matrix; correct for unit quaternions
    // only. For 90 degrees about up, {0, 0.707, 0, 0.707}, and v = forward: t is {1.414, 0, 0}, t
    // * w adds {1, 0, 0}, the last cross product adds {0, 0, -1}, and the result is right.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Compares components exactly. q and its negation describe the same rotation yet compare
    // unequal.
    constexpr bool operator==(const Quaternion&) const = default;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Falls back to the identity, not to zero as the vectors do, so the result is still a
        // usable rotation.
        return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : Quaternion{};
    }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.Normalized();
        // Half the angle, because rotating a vector applies the quaternion twice in effect. 90
        // degrees gives h = 0.785 and both sine and cosine 0.707.
        float h = degrees * Deg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float ex, float ey, float ez) {
        // The rightmost factor acts first, which gives the z, x, y order. EulerAngles is derived
        // for exactly this order, so the two must change together.
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees (each in [0, 360)), inverse of Euler().
    Vector3 EulerAngles() const {
        // The sine of the x angle. For 30 degrees about x alone, x = 0.259 and w = 0.966, so sx =
        // 0.5 and asin returns 30.
        float sx = 2.0f * (w * x - y * z);
        sx = std::clamp(sx, -1.0f, 1.0f);
        float ax, ay, az;
        // Reached when x is within about 0.8 degrees of straight up or down. There y and z turn
        // about the same line and can't be told apart, so x snaps to exactly 90 or -90.
        if (std::fabs(sx) > 0.9999f) {
            // Gimbal lock: z is folded into y.
            ax = std::copysign(90.0f, sx);
            // Yields the combined turn: Euler(90, 50, 20) reads back as y = 30 and z = 0, the same
            // rotation in other angles.
            ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Rad2Deg;
            az = 0;
        } else {
            ax = std::asin(sx) * Rad2Deg;
            // atan2 takes sine and cosine terms that share the factor cos(x), which is positive
            // here and cancels, so y and z keep their full range of quadrants.
            ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Rad2Deg;
            az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Rad2Deg;
        }
        // A tiny negative angle plus 360 rounds to 360 in float: fold it to 0.
        auto wrap = [](float a) {
            // fmod keeps the sign of its input, hence the added turn below: -30 becomes 330.
            a = std::fmod(a, 360.0f);
            if (a < 0) a += 360.0f;
            return a >= 360.0f ? 0.0f : a;
        };
        return {wrap(ax), wrap(ay), wrap(az)};
    }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
};

// Column-major 4x4 matrix (m[col][row]) acting on column vectors.
struct Matrix4x4 {
    // The inner braces are columns, not rows. With column vectors, a translation therefore sits in
    // m[3][0] to m[3][2].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    // Sixteen contiguous floats, column after column; the pointer is valid only as long as the
    // matrix lives.
    const float* data() const { return &m[0][0]; }
};

struct Color {
    // Defaults to opaque white, whereas a default Color32 is fully transparent black. Components
    // are not clamped to 0..1.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Blends alpha along with the colour channels, and doesn't clamp t.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// 8-bit RGBA pixel, as kept by textures on the CPU side.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vector3 center, extents;
    constexpr Bounds() = default;
    // Takes the full size and stores half of it: a size of {2, 4, 6} becomes extents {1, 2, 3}.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // lo must not exceed hi on any axis; otherwise an extent turns negative and Contains rejects
    // every point.
    void SetMinMax(Vector3 lo, Vector3 hi) { center = (lo + hi) * 0.5f; extents = (hi - lo) * 0.5f; }
    // A default box is a point at the origin and still counts: adding {4, 4, 4} to it gives centre
    // 2 and extents 2 on each axis. To enclose only given points, start the box at the first of
    // them.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Two opposite corners are enough, since the box is aligned to the axes.
    void Encapsulate(const Bounds& b) { Encapsulate(b.min()); Encapsulate(b.max()); }
    constexpr bool Contains(Vector3 p) const {
        // Faces count as inside, so a box of zero size contains its own centre.
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y &&
               p.z >= min().z && p.z <= max().z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vector2 p) const {
        // All four edges are inclusive, so a point on the border of two adjoining rectangles lies
        // in both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Plane of points p with Dot(normal, p) + distance = 0.
struct Plane {
    // Must stay declared before distance: members are initialized in this order, and the point
    // constructor computes distance from the already normalized normal. Normal {0, 2, 0} through
    // {0, 3, 0} gives {0, 1, 0} and -3, so a point at y = 5 is at distance 2.
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // d is stored as given and refers to the unit normal; it isn't rescaled when inNormal has
    // another length.
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    // Signed: positive on the side the normal points to, negative behind it.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // A point exactly on the plane returns false.
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
};

struct Ray {
    Vector3 origin, direction{0, 0, 1};
    // d counts lengths of direction, which is not normalized here; it is a distance only when
    // direction has length 1.
    Vector3 GetPoint(float d) const { return origin + direction * d; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The inverse of Lerp, held to 0..1. Equal ends would divide by zero and return 0 instead. A
// descending range works too: from 10 to 0, v = 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: about 0.001 for values near 1000. The tiny
    // fixed floor lets two zeros pass the strict comparison; next to zero, even 1e-20 counts as
    // different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8);
}

}  // namespace engine
