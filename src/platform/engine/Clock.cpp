/*
 * Converts between calendar fields and seconds since 1970, and runs the device clock on top of
 * that. DeviceClock keeps the seconds given to Set and the unscaled engine time of that moment; a
 * later reading adds the unscaled time gone by since and turns the sum back into fields. No time
 * zone enters the conversions: each day has 86400 seconds, and SystemNow alone asks the system for
 * its zone.
 */
#include "platform/engine/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine/Engine.h"

namespace zv {
namespace {
namespace chr = std::chrono;
constexpr std::int64_t kDay = 86400;
}  // namespace

// The calendar is the proleptic Gregorian one of <chrono>, for the years it holds
// (−32767 … 32767).
int LocalDateTime::DaysInMonth(int year, int month) {
  // Checked first, because <chrono> gives no defined last day for a month outside 1 to 12.
  // February gives 29 in 2024 and 28 in 2023.
  if (month < 1 || month > 12) return 0;
  const chr::year_month_day_last last{chr::year{year},
                                      chr::month_day_last{chr::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::int64_t LocalDateTime::ToSeconds() const {
  // Months and days past their ends count on into the following ones.
  const chr::year_month first = chr::year{year} / chr::January + chr::months{month - 1};
  const chr::sys_days date = first / 1;
  const std::int64_t days = std::int64_t{date.time_since_epoch().count()} + (day - 1);
  return days * kDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(std::int64_t seconds) {
  // Division truncates towards zero, so a negative remainder needs one day less. For −1 that gives
  // day −1 and a rest of 86399, which is 1969-12-31T23:59:59; −86400 has no remainder and stays at
  // day −1.
  const std::int64_t days = seconds / kDay - (seconds % kDay < 0 ? 1 : 0);  // rounded down
  const std::int64_t rest = seconds - days * kDay;
  const chr::year_month_day date{chr::sys_days{chr::days{static_cast<chr::days::rep>(days)}}};
  LocalDateTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string LocalDateTime::ToIso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // The length test comes first, so the fixed positions read here and below exist.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  auto num = [&](std::size_t at, std::size_t len, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  LocalDateTime t;
  if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) ||
      !num(14, 2, t.minute) || !num(17, 2, t.second))
    return std::nullopt;
  // Signs were refused with the other non-digits, so hour, minute and second need an upper bound
  // only.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

LocalDateTime LocalDateTime::SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DeviceClock::RangeText() { return "from " + kEarliest.ToIso() + " to " + kLatest.ToIso(); }

void DeviceClock::Set(LocalDateTime local, double unscaledNow) {
  const std::int64_t seconds = std::clamp(local.ToSeconds(), kEarliest.ToSeconds(), kLatest.ToSeconds());
  base_ = static_cast<double>(seconds);
  baseUnscaled_ = unscaledNow;
}

double DeviceClock::SecondsAt(double unscaledNow) const {
  // Only the upper end is held here; Set has already brought the base into range.
  return std::min(base_ + (unscaledNow - baseUnscaled_), static_cast<double>(kLatest.ToSeconds()));
}

LocalDateTime DeviceClock::At(double unscaledNow) const {
  return LocalDateTime::FromSeconds(static_cast<std::int64_t>(std::floor(SecondsAt(unscaledNow))));
}

LocalDateTime DeviceClock::Now() {
  Engine& e = Engine::Current();
  return e.clock().At(e.unscaledTime());
}

}  // namespace zv
