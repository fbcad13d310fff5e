// Small value types shared by every layer: 2D/3D vectors in world units.
#pragma once
#include <cmath>

namespace zv {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison of each component, with no tolerance.
  constexpr bool operator==(const Vec2&) const = default;
  // Avoids the square root; enough for comparing lengths against a squared limit.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a 2D vector can be passed where a 3D one is expected, at z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The lower bound is tested first and wins if lo exceeds hi; NaN fails both tests and is returned
// unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Rotates v by `degrees` counter-clockwise about the z axis.
inline Vec2 Rotate(Vec2 v, float degrees) {
  const float r = degrees * kDegToRad;
  // Most objects are not turned: no sine then (cos ±0 is 1 and sin ±0 is that zero, so the
  // answer is the same to the bit).
  const float c = r == 0.0f ? 1.0f : std::cos(r), s = r == 0.0f ? r : std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Moves `from` towards `to` by at most `maxDelta`, never overshooting.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
  const Vec3 d = to - from;
  const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The zero test matters for a negative maxDelta, where equal points would otherwise divide by
  // zero. From (0, 0, 0) to (3, 4, 0) with maxDelta 1, dist is 5 and the result is (0.6, 0.8, 0).
  if (dist <= maxDelta || dist == 0.0f) return to;
  return from + d * (maxDelta / dist);
}

}  // namespace zv
