// Quaternion and matrix operations declared in platform/math.h.
#include "platform/math.h"

#include <cmath>

namespace engine {
namespace {

// Rotation whose matrix has the orthonormal columns x, y, z.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
    // s is four times the component taken from the diagonal, and the other three are divided by
    // it. The branches pick a component well away from zero, so the division stays accurate. The
    // identity has trace 3, so s = 4 and w = 1; half a turn about x has trace -1, so the second
    // branch gives s = 4, x = 1 and w = 0.
    const float m00 = x.x, m11 = y.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (y.z - z.y) / s;
        q.y = (z.x - x.z) / s;
        q.z = (x.y - y.x) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (y.z - z.y) / s;
        q.x = 0.25f * s;
        q.y = (y.x + x.y) / s;
        q.z = (z.x + x.z) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (z.x - x.z) / s;
        q.x = (y.x + x.y) / s;
        q.y = 0.25f * s;
        q.z = (z.y + y.z) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (x.y - y.x) / s;
        q.x = (z.x + x.z) / s;
        q.y = (z.y + y.z) / s;
        q.z = 0.25f * s;
    }
    return q.Normalized();
}

float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

}  // namespace

// Turns +z onto forward and keeps +y as near to up as it can: x is made perpendicular to both,
// then y is rebuilt from z and x, so up need be neither of unit length nor perpendicular. A zero
// forward gives the identity; a zero up lands in the parallel case.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() < 1e-12f) return identity();
    Vector3 x = Vector3::Cross(up, z);
    if (x.SqrMagnitude() < 1e-12f) {
        // Up parallel to forward: any perpendicular will do; take the one that
        // comes from rotating the default frame the shortest way.
        return FromToRotation(Vector3::forward(), z);
    }
    x = x.Normalized();
    Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

// Gets the half angle without trigonometry: for unit vectors the cross product has length sin A
// and 1 + d is 1 + cos A, which stand in the ratio of sin to cos of A / 2. From x to y gives (0,
// 0, 1, 1), normalized to about (0, 0, 0.707, 0.707), a quarter turn about z. A zero vector gives
// the identity.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() < 1e-12f || b.SqrMagnitude() < 1e-12f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Here the cross product and 1 + d both approach zero and would leave nothing to normalize.
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to `a`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The product vanishes when `a` lies along the right axis; up is then perpendicular to
        // `a`.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    float cosom = Dot(a, b);
    // q and -q are the same rotation, so negating b changes the path but not the end point.
    if (cosom < 0.0f) {  // take the shorter way round
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // At small angles sinom is almost zero; linear weights avoid dividing by it, and the final
    // normalization restores unit length.
    if (cosom > 0.9995f) {
        k0 = 1.0f - t;
        k1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        k0 = std::sin((1.0f - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
        .Normalized();
}

// The absolute value makes q and -q count as equal, and the clamp keeps rounding from pushing acos
// out of its domain. Angles below about 0.16 degrees come back as exactly 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

// Scales first, then rotates, then moves. m is indexed [column][row], so each of the first three
// columns is a rotated axis times its scale and the fourth is the position.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    const Vector3 cols[3] = {r * Vector3::right() * s.x, r * Vector3::up() * s.y, r * Vector3::forward() * s.z};
    for (int c = 0; c < 3; ++c) {
        out.m[c][0] = cols[c].x;
        out.m[c][1] = cols[c].y;
        out.m[c][2] = cols[c].z;
        out.m[c][3] = 0.0f;
    }
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    out.m[3][3] = 1.0f;
    return out;
}

// OpenGL convention (as gluPerspective): eye space looks down -z, clip z in [-1, 1].
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The near plane ends at z/w = -1 and the far plane at 1: with zNear 1 and zFar 3 the z
    // entries are -2 and -3, so z = -1 gives -1/1 and z = -3 gives 3/3. The planes must differ and
    // aspect must not be 0, as both end up in divisors.
    Matrix4x4 out;
    const float f = 1.0f / std::tan(fovYDegrees * Deg2Rad * 0.5f);
    // Clears what is not set below; m[3][3] in particular must be 0, so that w is just -z.
    for (auto& col : out.m)
        for (float& v : col) v = 0.0f;
    out.m[0][0] = f / aspect;
    out.m[1][1] = f;
    out.m[2][2] = (zFar + zNear) / (zNear - zFar);
    out.m[2][3] = -1.0f;
    out.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
    return out;
}

// OpenGL convention (as glOrtho).
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Only part of the matrix is written, so this relies on a new Matrix4x4 being the identity.
    // With left 0 and right 800, x is scaled by 0.0025 and shifted by -1: 0 goes to -1 and 800 to
    // 1.
    Matrix4x4 out;
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = -2.0f / (zFar - zNear);
    out.m[3][0] = -(right + left) / (right - left);
    out.m[3][1] = -(top + bottom) / (top - bottom);
    out.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return out;
}

// Column c of the result is this matrix applied to column c of b, so the product applies b first.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k][r] * b.m[c][k];
            out.m[c][r] = sum;
        }
    return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    // The divide matters for projections; a w of almost zero is taken as 1 so that it does not
    // blow up the result.
    float w = std::fabs(v.w) > 1e-12f ? v.w : 1.0f;
    return {v.x / w, v.y / w, v.z / w};
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint where that row is 0, 0, 0,
// 1, as in a TRS matrix.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// General inverse by cofactors, in double precision. A singular matrix gives
// the zero matrix.
Matrix4x4 Matrix4x4::Inverse() const {
    // inv receives the adjugate (the transposed cofactors), not yet divided by the determinant.
    // Both arrays are flat, with index column * 4 + row.
    double a[16], inv[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) a[c * 4 + r] = m[c][r];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // The limit is absolute: a uniform scale of 0.001 has determinant 1e-9 and is inverted, while
    // 1e-11 gives 1e-33 and counts as singular.
    if (std::fabs(det) < 1e-30) {
        for (auto& col : out.m)
            for (float& v : col) v = 0.0f;
        return out;
    }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.m[c][r] = static_cast<float>(inv[c * 4 + r] / det);
    return out;
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.m[c][r] = m[r][c];
    return out;
}

}  // namespace engine
