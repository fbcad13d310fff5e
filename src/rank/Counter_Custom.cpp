// Label refreshes and the counting tweens of a rank row.
#include "rank/Counter_Custom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/engine/ValueTween.h"
#include "platform/present/Text.h"

namespace zv {
namespace {
// Widest padding an alignment may ask for: a format is scene data, not a way to allocate.
constexpr std::size_t kMaxWidth = 256;
}  // namespace

// Scans the pattern once from left to right and appends to a new string, so braces inside the
// argument are not read as placeholders. A doubled brace is tested first and gives one brace:
// "{{0}}" comes out as "{0}". With argument "42", "#{0,5}" gives "#", three spaces and "42".
std::string Counter_Custom::Format(const std::string& pattern, const std::string& argument) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    // Only an opening brace looks for its partner; a lone "}" or an unclosed "{" gets npos and is
    // copied as plain text.
    const std::size_t close = c == '{' ? pattern.find('}', i) : std::string::npos;
    if (close == std::string::npos || i + 1 >= close || pattern[i + 1] != '0') {
      out += c;
      ++i;
      continue;
    }
    // "{0[,alignment][:format]}": the format part cannot change text; alignment pads it.
    const std::string tail = pattern.substr(i + 2, close - i - 2);
    // For ",5:N0" the colon is at 2, so one character, "5", is taken. Without a colon the count
    // wraps to a huge number and substr stops at the end of the tail.
    const std::string alignment =
        tail.empty() || tail[0] != ',' ? std::string() : tail.substr(1, tail.find(':') - 1);
    if (!tail.empty() && tail[0] != ',' && tail[0] != ':') {  // "{01}" and the like: not argument 0
      out += c;
      ++i;
      continue;
    }
    int width = 0;
    // Width stays 0, meaning no padding, when the text is empty, does not start with a number or
    // overflows int.
    std::from_chars(alignment.data(), alignment.data() + alignment.size(), width);
    // Widened before taking the magnitude, because the lowest int has no positive counterpart in
    // int.
    const std::size_t pad =
        std::min<std::size_t>(static_cast<std::size_t>(std::llabs(static_cast<long long>(width))), kMaxWidth);
    std::string field = argument;
    if (field.size() < pad) {
      const std::string fill(pad - field.size(), ' ');
      // A positive width pads on the left, a negative one on the right.
      field = width > 0 ? fill + field : field + fill;
    }
    out += field;
    i = close + 1;
  }
  return out;
}

void Counter_Custom::RefreshRank() {
  if (Text* t = label.get()) t->text = Format(format, std::to_string(_animatedValue));
}

void Counter_Custom::RefreshBone() {
  if (Text* t = valueBone.get()) t->text = Format(format_Bone, std::to_string(_animatedValue_Bone));
}

void Counter_Custom::SetCountQuiet(int value) {
  _value = _animatedValue = value;
  RefreshRank();
}

void Counter_Custom::SetCountQuiet_Bone(int value) {
  _animatedValue_Bone = _value_Bone = value;
  RefreshBone();
}

// The target is stored at once, so GetCount returns it while the label is still counting. Starting
// from the shown number lets an interrupted count go on without a jump.
void Counter_Custom::SetCount(int value) {
  _value = value;
  const Ref<Counter_Custom> self(this);
  Tween(*this, static_cast<float>(_animatedValue), static_cast<float>(value), _duration, 0, [self](float v) {
    if (Counter_Custom* c = self.get()) {
      // Rounding down means 24.9 shows as 24: counting up, 25 appears only when it is reached;
      // counting down from 25, the label changes at once.
      c->_animatedValue = static_cast<int>(std::floor(v));
      c->RefreshRank();
    }
  });
}

void Counter_Custom::SetCount_Bone(int value) {
  _value_Bone = value;
  const Ref<Counter_Custom> self(this);
  Tween(*this, static_cast<float>(_animatedValue_Bone), static_cast<float>(value), _duration, 0,
        [self](float v) {
          if (Counter_Custom* c = self.get()) {
            c->_animatedValue_Bone = static_cast<int>(std::floor(v));
            c->RefreshBone();
          }
        });
}

// Writes the label directly, so the next RefreshBone replaces this number with
// _animatedValue_Bone.
void Counter_Custom::SetPlayer(int value) {
  if (Text* t = valueBone.get()) t->text = Format(format_Bone, std::to_string(value));
}

}  // namespace zv
