// A line through world points (a guide line, say), drawn while the component is shown.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/present/Color.h"

namespace zv {

class LineRenderer : public Component {
 public:
  // Scene values. World units; two points at the origin until set.
  std::vector<Vec3> points{Vec3{}, Vec3{}};
  float width = 0.05f;
  Color color = Color::White();

  std::size_t positionCount() const { return points.size(); }
  // Grows with points at the origin, or drops the last ones.
  void SetPositionCount(std::size_t count) { points.resize(count); }
  // An index past the end grows the line to reach it.
  void SetPosition(std::size_t index, Vec3 point);
  // The origin for an index past the end.
  Vec3 GetPosition(std::size_t index) const { return index < points.size() ? points[index] : Vec3{}; }
};

}  // namespace zv
