// Reading a laid-out scene in tests: rectangles as the driver reports them, objects' paths, and
// every face of a panel shown at once (the hidden ones too) to measure them all.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace zv::testing {

// A rectangle x, y, width, height in the units it was read in (screen pixels or CSS px).
struct Box {
  float x, y, w, h;
  bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  // The room between two boxes along the axis they are apart on; negative when they overlap.
  float GapTo(const Box& o) const {
    const float dx = std::max(o.x - (x + w), x - (o.x + o.w));
    const float dy = std::max(o.y - (y + h), y - (o.y + o.h));
    return std::max(dx, dy);
  }
  bool Inside(const Box& o, float margin) const {
    return x >= o.x + margin && y >= o.y + margin && x + w <= o.x + o.w - margin &&
           y + h <= o.y + o.h - margin;
  }
};

// The path from the scene's root to `o`, as the driver names objects.
inline std::string PathOf(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Activates every inactive object below `root` (a switch's other face, an offer not shown now) and
// returns them, for the caller to deactivate again when it has measured them.
inline std::vector<SceneObject*> ShowHidden(SceneObject& root) {
  std::vector<SceneObject*> hidden;
  std::vector<ObjectRef> stack(root.children().begin(), root.children().end());
  while (!stack.empty()) {
    SceneObject* o = stack.back().get();
    stack.pop_back();
    if (!o) continue;
    if (!o->activeSelf()) {
      o->SetActive(true);
      hidden.push_back(o);
    }
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
  return hidden;
}

}  // namespace zv::testing
