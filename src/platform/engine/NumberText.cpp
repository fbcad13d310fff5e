/*
 * Formats numbers through a local buffer with to_chars, which ignores the locale.
 */
#include "platform/engine/NumberText.h"

#include <charconv>

namespace zv {
namespace {
template <class T>
std::string Shortest(T value) {
  // Ample for the shortest form of any double, at most 24 characters.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}
}  // namespace

std::string ShortestText(double value) { return Shortest(value); }
std::string ShortestText(float value) { return Shortest(value); }

double ShortestDouble(float value) {
  char buf[64];
  // Formatted as a float; widening first would expose the extra digits.
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

}  // namespace zv
