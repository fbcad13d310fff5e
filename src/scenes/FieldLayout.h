// The play field's measures, in world units, shared by the scene and the tests. The
// camera sees 10.8 × 19.2 on a 9:16 screen; the walls lie on its borders.
#pragma once
#include <array>

#include "platform/present/Color.h"

namespace zv::field {

inline constexpr float kCameraSize = 9.6f;     // orthographic half-height
inline constexpr float kHalfWidth = 5.4f;      // kCameraSize × 9 / 16
inline constexpr float kDropperY = 7.0f;       // held balls hang here
// The lose trigger spans from here up past the top of the screen: above every held
// ball's top (7.0 + 0.68), so a fresh drop never touches it, but a pile that reaches
// the dropper pushes its top balls into it.
inline constexpr float kLoseLineY = 7.9f;
inline constexpr float kLoseTop = 13.0f;
inline constexpr float kRewardY = 5.5f;        // where reward balls appear

struct Tier {
  int number;
  float radius;  // world units; the five droppable tiers stay within 5.4 − 4.7 = 0.7
  Color color;
  Color label;
};

// The lose line and the dropper's mark, as the field draws them (the tutorial shows both).
inline constexpr Color kLoseLineColor{0.85f, 0.3f, 0.3f, 0.8f};
inline constexpr Color kDropperColor{0.35f, 0.3f, 0.4f, 1};

inline constexpr Color kDark{0.16f, 0.13f, 0.2f, 1};
inline constexpr Color kLight{1, 1, 1, 1};

inline constexpr std::array<Tier, 11> kTiers{{
    {2, 0.42f, {0.96f, 0.83f, 0.37f, 1}, kDark},
    {4, 0.50f, {0.95f, 0.64f, 0.37f, 1}, kDark},
    {8, 0.57f, {0.93f, 0.42f, 0.30f, 1}, kLight},
    {16, 0.63f, {0.91f, 0.29f, 0.50f, 1}, kLight},
    {32, 0.68f, {0.69f, 0.37f, 0.91f, 1}, kLight},
    {64, 1.25f, {0.37f, 0.49f, 0.91f, 1}, kLight},
    {128, 1.60f, {0.25f, 0.72f, 0.88f, 1}, kDark},
    {256, 1.95f, {0.25f, 0.82f, 0.63f, 1}, kDark},
    {512, 2.30f, {0.48f, 0.82f, 0.29f, 1}, kDark},
    {1024, 2.45f, {0.82f, 0.75f, 0.29f, 1}, kDark},
    {2048, 2.55f, {1.00f, 0.84f, 0.00f, 1}, kDark},
}};

// The row of `number`, or the first row for an unknown number.
constexpr const Tier& TierOf(int number) {
  for (const Tier& t : kTiers)
    if (t.number == number) return t;
  return kTiers[0];
}

}  // namespace zv::field
