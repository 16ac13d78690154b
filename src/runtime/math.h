#pragma once
#include <cmath>

namespace dy {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colours stay plain floats: scenes fade by fixed steps and compare against 0 and 1,
// so nothing here clamps them. Only the renderer clamps, when it draws.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29578f;

// 2D affine transform with a separate depth; the game only ever turns about z.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    float tz = 0;

    static Affine trs(Vec3 t, float rotZDeg, Vec3 s) {
        float r = rotZDeg * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
    }
    Affine operator*(const Affine& o) const {  // this applied after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0) det = 1e-12f;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
    float rotationDeg() const { return std::atan2(b, a) * kRadToDeg; }
    Vec2 scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d) * ((a * d - b * c) < 0 ? -1.f : 1.f)}; }
};

}  // namespace dy
