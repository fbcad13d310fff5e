// The play field's measures, in world units, shared by the scene and the tests. The
// camera always sees 10.8 × 14.2 centred on the origin (the field's width by its height, from
// the floor up past the lose line); the walls lie on its borders. Where that window sits on
// the screen is FieldView's layout.
#pragma once
#include "platform/present/Color.h"

namespace zv::field {

// The field is as wide as the dropper's clamp needs (4.7 + the largest held ball, 0.68) and
// only 12.5 high from the floor to the lose line: a pile that is not kept merging reaches the
// line within a few minutes, and a 1024 takes a real share of the room (docs/balance.md).
inline constexpr float kCameraSize = 7.1f;  // orthographic half-height
inline constexpr float kHalfWidth = 5.4f;
inline constexpr float kDropperY = 4.5f;  // held balls hang here
// The lose trigger spans from here up past the top of the screen: above every held
// ball's top (4.5 + 0.68), so a fresh drop never touches it, but a pile that reaches
// the dropper pushes its top balls into it.
inline constexpr float kLoseLineY = 5.4f;
inline constexpr float kLoseTop = 10.5f;
inline constexpr float kRewardY = 3.0f;                     // where reward balls appear
inline constexpr float kAspect = kHalfWidth / kCameraSize;  // the camera's window, width : height

// The bands the ads take at the bottom of the safe area, in canvas units of the 1080-wide
// reference: the banner (720 × 112) and the MRec (600 × 500), each with a margin above and
// below. The field's camera ends above the banner band; an open panel's buttons stay above
// the MRec band (the MRec takes the banner's place while a panel is open).
inline constexpr float kBannerWidth = 720, kBannerHeight = 112;
inline constexpr float kMRecWidth = 600, kMRecHeight = 500;
inline constexpr float kBannerBand = 160;
inline constexpr float kMRecBand = 540;

// The band above the field, in the same canvas units, from the top of the safe area down: the
// score band (the score, the best beneath it, the next ball on the right), then the side
// buttons (Rank, Menu, Settings over Tutorial, Swap, Shake) in two rows of three, so that each
// caption reads at 12 CSS px on a 360-px-wide phone and each button is a finger's size. The
// field's camera keeps the part of the world below `kClearY` under the whole band; above it the
// camera shows only the top of the lose trigger, so the band may lie over that.
inline constexpr float kScoreBand = 170;
// 360 CSS px across the 1080-unit reference: 3 canvas units per CSS px on the narrowest phone.
inline constexpr float kUnitsPerCssPx = 3;
inline constexpr float kMinTarget = 44 * kUnitsPerCssPx;  // a control's least width and height
inline constexpr float kMinGap = 8 * kUnitsPerCssPx;      // the least room between two controls
inline constexpr float kButtonRowHeight = kMinTarget;
inline constexpr float kButtonRowGap = 12;  // above the first row and below the last
inline constexpr int kSideButtons = 6;
inline constexpr int kSideButtonsPerRow = 3;
inline constexpr int kSideButtonRows = kSideButtons / kSideButtonsPerRow;
inline constexpr float kTopBand =
    kScoreBand + 2 * kButtonRowGap + kSideButtonRows * kButtonRowHeight + (kSideButtonRows - 1) * kMinGap;
inline constexpr float kClearY = 5.5f;  // world height: above the dropper's mark (5.42)
// The buttons' slots: slot 0 at the top left, reading order.
inline constexpr float kSideButtonMargin = kMinGap, kSideButtonGap = kMinGap;
inline constexpr float kSideButtonWidth =
    (1080 - 2 * kSideButtonMargin - (kSideButtonsPerRow - 1) * kSideButtonGap) / kSideButtonsPerRow;
// The left edge of slot `slot`, from the left of the safe area, and its top, from the top.
inline constexpr float SideButtonLeft(int slot) {
  return kSideButtonMargin +
         static_cast<float>(slot % kSideButtonsPerRow) * (kSideButtonWidth + kSideButtonGap);
}
inline constexpr float kButtonRowTop = kScoreBand + kButtonRowGap;
inline constexpr float SideButtonTop(int slot) {
  return kButtonRowTop + static_cast<float>(slot / kSideButtonsPerRow) * (kButtonRowHeight + kMinGap);
}

// The lose line and the dropper's mark, as the field draws them (the tutorial shows both).
inline constexpr Color kLoseLineColor{0.85f, 0.3f, 0.3f, 0.8f};
inline constexpr Color kDropperColor{0.35f, 0.3f, 0.4f, 1};

}  // namespace zv::field
