// Scores as players read them: digits grouped in threes with commas ("12,345").
#pragma once
#include <cstdint>
#include <string>

namespace zv {

// `value` in decimal with a comma before each group of three digits from the right, and a
// minus sign first when it is negative.
std::string GroupedDigits(std::int64_t value);

}  // namespace zv
