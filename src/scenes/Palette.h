// The colours and sizes every screen shares, so that panels built in different files look
// like one game.
#pragma once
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

}  // namespace zv::palette
