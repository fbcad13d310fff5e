// The colours and sizes every screen shares, so that panels built in different files look
// like one game.
#pragma once
#include <iterator>

#include "game/Tier.h"
#include "platform/engine/Math.h"
#include "platform/present/Color.h"

namespace zv::palette {

inline constexpr Vec2 kCentre{0.5f, 0.5f};
// Behind the field and the loading screen (the cameras' clear colour) and the app's icon.
inline constexpr Color kFieldBackground{0.98f, 0.94f, 0.86f, 1};
inline constexpr Color kInk{0.25f, 0.2f, 0.3f, 1};
inline constexpr Color kMuted{0.45f, 0.4f, 0.5f, 1};
inline constexpr Color kCardFace{1, 0.98f, 0.94f, 1};
inline constexpr Color kBackdrop{0, 0, 0, 0.55f};
inline constexpr Color kOnText{1, 1, 1, 1};
inline constexpr Color kPrimary{0.36f, 0.62f, 0.95f, 1};  // plain actions
inline constexpr Color kVideo{0.33f, 0.73f, 0.45f, 1};    // actions paid by a video
inline constexpr Color kDecline{0.62f, 0.6f, 0.66f, 1};   // cancel, no thanks

// The balls' faces and the colour of the number on them, by a tier's colour index, in two
// palettes (the columns): the standard one, and one whose tiers stay apart under
// protanopia, deuteranopia and tritanopia. In both, every number has at least 4.5:1
// contrast on its ball (tests/scenes/PaletteTest.cpp measures both from this table).
struct BallColours {
  Color face;
  Color label;
};
enum BallPalette { kStandard = 0, kColorBlindSafe = 1, kPaletteCount = 2 };
inline constexpr Color kBallDark{0.16f, 0.13f, 0.2f, 1};
inline constexpr Color kBallLight{1, 1, 1, 1};
// clang-format off
inline constexpr BallColours kBalls[][kPaletteCount] = {
    // standard                             colour-blind safe
    {{{0.96f, 0.83f, 0.37f, 1}, kBallDark},  {{0.96f, 0.62f, 0.00f, 1}, kBallDark}},   // 2
    {{{0.95f, 0.64f, 0.37f, 1}, kBallDark},  {{0.83f, 0.10f, 0.06f, 1}, kBallLight}},  // 4
    {{{0.93f, 0.42f, 0.30f, 1}, kBallDark},  {{0.48f, 0.06f, 0.10f, 1}, kBallLight}},  // 8
    {{{0.77f, 0.25f, 0.42f, 1}, kBallLight}, {{0.61f, 0.24f, 0.53f, 1}, kBallLight}},  // 16
    {{{0.59f, 0.32f, 0.78f, 1}, kBallLight}, {{0.46f, 0.11f, 0.74f, 1}, kBallLight}},  // 32
    {{{0.32f, 0.42f, 0.78f, 1}, kBallLight}, {{0.00f, 0.04f, 0.99f, 1}, kBallLight}},  // 64
    {{{0.25f, 0.72f, 0.88f, 1}, kBallDark},  {{0.11f, 0.95f, 1.00f, 1}, kBallDark}},   // 128
    {{{0.25f, 0.82f, 0.63f, 1}, kBallDark},  {{0.10f, 0.68f, 0.36f, 1}, kBallDark}},   // 256
    {{{0.48f, 0.82f, 0.29f, 1}, kBallDark},  {{0.76f, 1.00f, 0.53f, 1}, kBallDark}},   // 512
    {{{0.82f, 0.75f, 0.29f, 1}, kBallDark},  {{0.65f, 0.59f, 1.00f, 1}, kBallDark}},   // 1024
    {{{1.00f, 0.84f, 0.00f, 1}, kBallDark},  {{0.06f, 0.00f, 0.30f, 1}, kBallLight}},  // 2048
};
// clang-format on
static_assert(
    [] {
      for (const Tier& t : kTiers)
        if (t.colour < 0 || static_cast<std::size_t>(t.colour) >= std::size(kBalls)) return false;
      return true;
    }(),
    "every tier's colour is in the palette");

constexpr const BallColours& ColoursOf(const Tier& tier, BallPalette p = kStandard) {
  return kBalls[tier.colour][p];
}

// The guide line under the held ball: opaque, at least 3:1 against the board it crosses.
inline constexpr Color kGuideLine = kMuted;
// The board: the field between the walls.
inline constexpr Color kBoard{0.93f, 0.86f, 0.74f, 1};

}  // namespace zv::palette
