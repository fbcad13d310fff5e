/*
 * Forwards each request to the platform's vibrator service, which Service() fetches anew per call.
 * When that lookup yields null the request is silently dropped, so callers need no check of their
 * own.
 */
#include "storage/Vibrator.h"

#include "platform/services/DeviceBridge.h"

namespace zv {

VibratorService* Vibrator::Service() {
  if (!isAndroid()) return nullptr;
  return Engine::Current().System<DeviceBridge>().GetSystemService("vibrator");
}

void Vibrator::Vibrate() {
  if (VibratorService* s = Service()) s->Vibrate();
}

void Vibrator::Vibrate(std::int64_t milliseconds) {
  if (VibratorService* s = Service()) s->Vibrate(milliseconds);
}

void Vibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  if (VibratorService* s = Service()) s->Vibrate(pattern, repeat);
}

void Vibrator::Cancel() {
  if (VibratorService* s = Service()) s->Cancel();
}

}  // namespace zv
