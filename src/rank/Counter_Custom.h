// A pair of labels on a rank row, the rank and the score, each with a counting animation
// on the value tween. The formats are composite formats whose argument 0 is the number
// already turned into decimal text, so only the text around the placeholder matters.
// Main thread only.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace zv {

class Text;

class Counter_Custom : public Component {
 public:
  // ---- scene values and state, in the order the design lists them ----
  std::string format = "{0}";       // of the rank label
  std::string format_Bone = "{0}";  // of the score label
  Ref<Text> label;                  // shows the rank
  Ref<Text> valueBone;              // shows the score
  int _value = 0;                   // target rank
  int _animatedValue = 0;           // rank shown now
  int _animatedValue_Bone = 0;      // score shown now
  int _value_Bone = 0;              // target score
  float _duration = 1.0f;           // seconds per count

  void SetDuration(float duration) { _duration = duration; }
  int GetCount() const { return _value; }
  // Jumps to `value` without counting.
  void SetCountQuiet(int value);
  void SetCountQuiet_Bone(int value);
  // Counts the label from the value shown now to `value` over _duration (the counter must
  // be shown). Both counts share this counter's one tween: a new count stops the running one.
  void SetCount(int value);
  void SetCount_Bone(int value);
  // Shows `value` on the score label, leaving the counted values as they are.
  void SetPlayer(int value);

  // `pattern` with every "{0}" placeholder (with or without alignment and format parts)
  // replaced by `argument`; "{{" and "}}" stand for braces. Anything malformed is kept as
  // written.
  static std::string Format(const std::string& pattern, const std::string& argument);

 private:
  void RefreshRank();
  void RefreshBone();
};

}  // namespace zv
