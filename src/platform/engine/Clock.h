// The device's local wall clock. It advances with the engine's unscaled time from a
// value set at start (the real local time, or what the driver's --clock gives).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;

  // Seconds since 1970-01-01T00:00:00 of the same (local) calendar, and back.
  std::int64_t ToSeconds() const;
  static LocalDateTime FromSeconds(std::int64_t seconds);
  // "YYYY-MM-DDTHH:MM:SS"; Parse refuses anything else, and impossible dates.
  std::string ToIso() const;
  static std::optional<LocalDateTime> Parse(std::string_view text);
  static LocalDateTime SystemNow();
  static int DaysInMonth(int year, int month);
};

class DeviceClock {
 public:
  // Sets the local time now, given the engine's unscaled time now.
  void Set(LocalDateTime local, double unscaledNow);
  // Local time at the given unscaled engine time.
  LocalDateTime At(double unscaledNow) const;
  double SecondsAt(double unscaledNow) const { return base_ + (unscaledNow - baseUnscaled_); }

  // The current engine's local time.
  static LocalDateTime Now();

 private:
  double base_ = static_cast<double>(LocalDateTime::SystemNow().ToSeconds());
  double baseUnscaled_ = 0;
};

}  // namespace zv
