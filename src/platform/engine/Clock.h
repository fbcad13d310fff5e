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
  // The times the clock may be set to and runs within. A clock set past kLatest would make
  // dates that no longer fit "YYYY" (a notification scheduled in year 10000), and every date
  // the game derives lies at most a year or so ahead: a century of room is plenty.
  static constexpr LocalDateTime kEarliest{1970, 1, 1, 0, 0, 0};
  static constexpr LocalDateTime kLatest{9899, 12, 31, 23, 59, 59};
  static bool InRange(const LocalDateTime& t) {
    return t.ToSeconds() >= kEarliest.ToSeconds() && t.ToSeconds() <= kLatest.ToSeconds();
  }
  // "from 1970-01-01T00:00:00 to 9899-12-31T23:59:59", for error messages.
  static std::string RangeText();

  // Sets the local time now, given the engine's unscaled time now; a time out of range is
  // taken as the nearest end of the range (callers refuse such input first).
  void Set(LocalDateTime local, double unscaledNow);
  // Local time at the given unscaled engine time. The clock stops at kLatest.
  LocalDateTime At(double unscaledNow) const;
  double SecondsAt(double unscaledNow) const;

  // The current engine's local time.
  static LocalDateTime Now();

 private:
  double base_ = static_cast<double>(LocalDateTime::SystemNow().ToSeconds());
  double baseUnscaled_ = 0;
};

}  // namespace zv
