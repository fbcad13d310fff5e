/*
 * Turns a remote text into the stored delay between interstitials and runs the timers that hold
 * the cap shut for that long. ReadDelay stores only what ParseDelay accepts; TimerCapInter reads
 * the stored delay on every pass, so a change reaches a timer already counting. The cap is the
 * isCapInter flag, which the timers write through SetCap.
 */
#include "ads/InterstitialPacer.h"

#include <cctype>
#include <charconv>

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "storage/GameData.h"

namespace zv {
namespace {
void SetCap(const Ref<AppFlags>& holder, bool open) {
  if (AppFlags* flags = holder ? holder.get() : AppFlags::Current()) flags->isCapInter = open;
}
}  // namespace

void InterstitialPacer::ReadDelay(Engine& engine) {
  int delay = 0;
  if (ParseDelay(engine.System<Services>().remoteConfig().GetString("DelayInter"), delay))
    GameData::SetTimeInterAds(delay);
}

bool InterstitialPacer::ParseDelay(const std::string& text, int& out) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // One optional sign: from_chars reads a minus by itself, so a plus must be followed by a digit.
  const bool plus = begin < end && text[begin] == '+';
  if (plus) ++begin;
  // Turns away blank text, a lone "+", and "+-5", which from_chars would otherwise read as -5.
  if (begin == end || (plus && text[begin] == '-')) return false;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // Rejects overflow and trailing text such as "30s"; `out` is then untouched.
  if (ec != std::errc() || ptr != last) return false;
  out = value;
  return true;
}

Routine InterstitialPacer::TimerCapInter(Ref<AppFlags> holder, float vaTimer, bool loadWhenOpen) {
  SetCap(holder, false);
  float t = vaTimer;
  while (t < static_cast<float>(GameData::TimeInterAds())) {
    t += 1;
    // With a delay of 30 and a start of 1, t reaches 30 on pass 29, after 28 one-second waits.
    if (t >= static_cast<float>(GameData::TimeInterAds())) {
      SetCap(holder, true);
      if (AdsManager* ads = loadWhenOpen ? AdsManager::Instance.get() : nullptr) ads->LoadInter();
    }
    co_await Seconds(1.0f);
  }
  co_await NextFrame();
}

}  // namespace zv
