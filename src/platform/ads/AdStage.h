// The one full-screen ad that may cover the game, whichever network showed it: what the window
// draws (a labelled test ad with a countdown, the close button once it appears, the reward once
// earned) and what the user's actions act on. Safe from any thread.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdTypes.h"

namespace zv {

struct FullscreenAdView {
  AdNetwork network = AdNetwork::Mediation;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::uint64_t impression = 0;  // tells one showing from the next
  double elapsed = 0;            // seconds of unscaled time on screen
  double length = 0;             // of the video
  double closeAfter = 0;         // when the close button appears
  bool rewarded = false;
  double rewardAfter = 0;  // rewarded only: when the reward is earned
  bool rewardEarned = false;

  double secondsLeft() const { return length > elapsed ? length - elapsed : 0; }
  double secondsBeforeClose() const { return closeAfter > elapsed ? closeAfter - elapsed : 0; }
  bool closeShown() const { return elapsed + 1e-9 >= closeAfter; }
  bool rewardDue() const { return rewarded && !rewardEarned && elapsed + 1e-9 >= rewardAfter; }
};

class AdStage {
 public:
  // Covers the screen with the ad from `now` (unscaled seconds); returns its impression id,
  // or nothing when another ad already covers it.
  std::optional<std::uint64_t> Show(AdNetwork network, AdFormat format, const std::string& unitId,
                                    const AdUnitConfig& unit, double now);
  // The ad on screen as of `now`, or nothing.
  std::optional<FullscreenAdView> View(double now) const;
  // Each acts only on the ad `impression` and says whether it did.
  bool Remove(std::uint64_t impression);
  bool MarkRewardEarned(std::uint64_t impression);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::optional<FullscreenAdView> current_;
  double shownAt_ = 0;
  std::uint64_t nextImpression_ = 0;
};

}  // namespace zv
