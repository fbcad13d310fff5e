// Point updates of a line renderer.
#include "platform/present/LineRenderer.h"

namespace zv {

void LineRenderer::SetPosition(std::size_t index, Vec3 point) {
  if (index >= points.size()) points.resize(index + 1);
  points[index] = point;
}

}  // namespace zv
