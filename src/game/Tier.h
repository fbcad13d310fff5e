// The ball tiers 2 … 2048 as one table: everything that differs from one tier to the next
// (size, look, tag, sounds, points, panels, stored flags) is a value in its row, and the
// scene builder, the merge rule, the dropper, the driver, the bot and the tests all read it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/GameData.h"

namespace zv {

// A device-wide 0/1 value of the game-data catalogue, read and written through its
// properties; both null for a row that has none.
struct StoredFlag {
  std::int32_t (*get)() = nullptr;
  void (*set)(std::int32_t) = nullptr;
  constexpr explicit operator bool() const { return get != nullptr; }
};

enum TierFlag : unsigned {
  kDroppable = 1u << 0,      // the dropper holds and previews it (2 … 32)
  kUnlocksDraw = 1u << 1,    // its merge widens the dropper's draw to 8, 16, 32 (16)
  kCongratulates = 1u << 2,  // its merge counts towards the congratulation panel (32 … 1024)
  kEndsRun = 1u << 3,        // entering the lose trigger ends the run (all but 2048)
  kAppears = 1u << 4,        // made by merges, so it carries an appear animation (all but 2)
  kCelebrates = 1u << 5,     // its merge makes the top tier: the field celebrates (1024)
};

struct Tier {
  int number;                         // 2 … 2048
  std::string_view tag;               // tag and template name, "Ball2" … "Ball2048"
  float radius;                       // world units; the droppable tiers stay within 5.4 − 4.7 = 0.7
  int colour;                         // index into the scenes' ball palette
  int mergeSound;                     // element of AudioManager::mix that its merge plays
  int destroySound;                   // element played whenever such a ball is destroyed, or -1
  int points;                         // what its merge adds to the score (Check_2 … Check_1024)
  float effectSeconds;                // lifetime of its merge effect
  unsigned flags;                     // TierFlag bits
  StoredFlag milestone;               // first merge into the next tier on this device (Le128 …)
  std::string_view milestonePicture;  // the new-unlock panel's picture of that milestone
  StoredFlag existed;                 // a ball of this tier has existed on this device (N64 …)
  std::string_view previewState;      // appear animation of its next-ball preview (droppable only)
  float labelScale;                   // height of the number on the ball, as a share of its radius

  constexpr bool Has(TierFlag f) const { return (flags & f) != 0; }
};

// clang-format off
inline constexpr auto kTiers = std::to_array<Tier>({
  // number, tag, radius, colour, merge sound, destroy sound, points, effect seconds, flags,
  // milestone flag and picture, existed flag, preview state, label scale
  {2, "Ball2", 0.42f, 0, 0, -1, 4, 1, kDroppable | kEndsRun, {}, {}, {}, "Img2", 0.95f},
  {4, "Ball4", 0.50f, 1, 1, -1, 8, 1, kDroppable | kEndsRun | kAppears, {}, {}, {}, "img4", 0.95f},
  {8, "Ball8", 0.57f, 2, 2, -1, 16, 1, kDroppable | kEndsRun | kAppears, {}, {}, {}, "Img8", 0.95f},
  {16, "Ball16", 0.63f, 3, 3, -1, 32, 1, kDroppable | kEndsRun | kAppears | kUnlocksDraw, {}, {}, {}, "img16", 0.95f},
  {32, "Ball32", 0.68f, 4, 4, -1, 64, 1, kDroppable | kEndsRun | kAppears | kCongratulates, {}, {}, {}, "img32", 0.95f},
  {64, "Ball64", 1.20f, 5, 5, -1, 128, 1, kEndsRun | kAppears | kCongratulates,
   {GameData::Le128, GameData::SetLe128}, "effect128", {GameData::N64, GameData::SetN64}, {}, 0.95f},
  {128, "Ball128", 1.50f, 6, 6, -1, 256, 1, kEndsRun | kAppears | kCongratulates,
   {GameData::Le256, GameData::SetLe256}, "effect256", {GameData::N128, GameData::SetN128}, {}, 0.8f},
  {256, "Ball256", 1.85f, 7, 7, -1, 512, 1, kEndsRun | kAppears | kCongratulates,
   {GameData::Le512, GameData::SetLe512}, "effect512", {GameData::N256, GameData::SetN256}, {}, 0.8f},
  {512, "Ball512", 2.20f, 8, 8, -1, 1024, 1, kEndsRun | kAppears | kCongratulates,
   {GameData::Le1024, GameData::SetLe1024}, "effect1024", {GameData::N512, GameData::SetN512}, {}, 0.8f},
  {1024, "Ball1024", 2.60f, 9, 9, -1, 2048, 1, kEndsRun | kAppears | kCongratulates | kCelebrates,
   {}, {}, {}, {}, 0.62f},
  // The top tier: two 2048s vanish and add nothing; one in the lose trigger ends nothing.
  {2048, "Ball2048", 2.75f, 10, 9, 5, 0, 2, kAppears, {}, {}, {}, {}, 0.62f},
});
// clang-format on

// The droppable tiers are the first rows, so their row index is also their slot among them.
inline constexpr std::size_t kDroppableTiers = 5;

// The row of `number`, or null for a number that is no tier.
constexpr const Tier* FindTier(int number) {
  for (const Tier& t : kTiers)
    if (t.number == number) return &t;
  return nullptr;
}

// The row of a number known to be a tier: a compile-time error when evaluated as a constant,
// and a thrown exception at run time, for any other number.
constexpr const Tier& TierAt(int number) {
  for (const Tier& t : kTiers)
    if (t.number == number) return t;
  throw "not a tier";
}

// Position of `tier` in kTiers.
constexpr std::size_t IndexOf(const Tier& tier) { return static_cast<std::size_t>(&tier - kTiers.data()); }

constexpr bool IsTopTier(const Tier& tier) { return IndexOf(tier) + 1 == kTiers.size(); }

// The tier that a merge of two balls of `tier` makes, or null for the top tier.
constexpr const Tier* NextTier(const Tier& tier) {
  return IsTopTier(tier) ? nullptr : &kTiers[IndexOf(tier) + 1];
}

// The value of the unlock marker (GameController::run.achieve) once the draw is widened: the number
// of the tier whose merge widens it.
inline constexpr int kUnlockAchieve = [] {
  for (const Tier& t : kTiers)
    if (t.Has(kUnlocksDraw)) return t.number;
  return 0;
}();

// One value per row of kTiers, for what a component keeps per tier (templates, pictures, their
// animation players). Rows the component has no use for hold an empty value.
template <class T>
struct PerTier {
  std::array<T, kTiers.size()> values{};

  T& operator[](const Tier& tier) { return values[IndexOf(tier)]; }
  const T& operator[](const Tier& tier) const { return values[IndexOf(tier)]; }
};

static_assert(
    [] {
      for (std::size_t i = 0; i < kTiers.size(); ++i) {
        if (kTiers[i].Has(kDroppable) != (i < kDroppableTiers)) return false;
        if (i > 0 && kTiers[i].number != 2 * kTiers[i - 1].number) return false;
      }
      return kUnlockAchieve != 0;
    }(),
    "tiers double row by row, the droppable ones come first, and one tier unlocks the wider draw");

}  // namespace zv
