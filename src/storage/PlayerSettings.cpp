/*
 * Keeps three on/off choices as integers in the plain preferences, and copies the reduced-motion
 * one into the engine's Motion system as well.
 */
#include "storage/PlayerSettings.h"

#include "platform/present/Motion.h"
#include "platform/services/PlainPrefs.h"

namespace zv {
namespace {

bool Read(std::string_view key, bool fallback) {
  return PlainPrefs::Of(Engine::Current()).GetInt(key, fallback ? 1 : 0) == 1;
}

void Write(std::string_view key, bool on) {
  PlainPrefs& prefs = PlainPrefs::Of(Engine::Current());
  prefs.SetInt(key, on ? 1 : 0);
  prefs.Flush();
}

}  // namespace

bool PlayerSettings::ColorBlind() { return Read(kColorBlind, false); }
void PlayerSettings::SetColorBlind(bool on) { Write(kColorBlind, on); }

bool PlayerSettings::ReducedMotion() { return Read(kReducedMotion, false); }
void PlayerSettings::SetReducedMotion(bool on) {
  // Stored first, because ApplyMotion reads the choice back from the preferences; in the other
  // order Motion would be given the old value.
  Write(kReducedMotion, on);
  ApplyMotion();
}

bool PlayerSettings::Haptics() { return Read(kHaptics, true); }
void PlayerSettings::SetHaptics(bool on) { Write(kHaptics, on); }

void PlayerSettings::ApplyMotion() { Engine::Current().System<Motion>().reduced = ReducedMotion(); }

}  // namespace zv
