// The full-screen slot; elapsed time is derived from the show time, so it needs no stepping.
#include "platform/ads/AdStage.h"

namespace zv {

// Keeps at most one showing under a mutex. Show fills the slot and hands out an impression id;
// Remove and MarkRewardEarned compare against that id, so a late call about an earlier showing
// changes nothing. View returns a copy with the elapsed time filled in, which the caller can read
// without the lock.
std::optional<std::uint64_t> AdStage::Show(AdNetwork network, AdFormat format, const std::string& unitId,
                                           const AdUnitConfig& unit, double now) {
  std::lock_guard lock(mutex_);
  if (current_) return std::nullopt;
  FullscreenAdView v;
  v.network = network;
  v.format = format;
  v.unitId = unitId;
  // Incremented before use, so ids start at 1 and 0 stays free to mean no showing. Clear leaves
  // the counter running.
  v.impression = ++nextImpression_;
  v.length = unit.adLength;
  v.closeAfter = unit.closeAfter;
  v.rewarded = format == AdFormat::Rewarded;
  v.rewardAfter = unit.rewardAfter;
  current_ = std::move(v);
  shownAt_ = now;
  return current_->impression;
}

std::optional<FullscreenAdView> AdStage::View(double now) const {
  std::lock_guard lock(mutex_);
  if (!current_) return std::nullopt;
  FullscreenAdView v = *current_;
  // Shown at 10 and viewed at 12.5 gives 2.5; a time before the show gives 0, not a negative.
  v.elapsed = now > shownAt_ ? now - shownAt_ : 0;
  return v;
}

bool AdStage::Remove(std::uint64_t impression) {
  std::lock_guard lock(mutex_);
  if (!current_ || current_->impression != impression) return false;
  current_.reset();
  return true;
}

bool AdStage::MarkRewardEarned(std::uint64_t impression) {
  std::lock_guard lock(mutex_);
  if (!current_ || current_->impression != impression || !current_->rewarded || current_->rewardEarned)
    return false;
  current_->rewardEarned = true;
  return true;
}

void AdStage::Clear() {
  std::lock_guard lock(mutex_);
  current_.reset();
}

}  // namespace zv
