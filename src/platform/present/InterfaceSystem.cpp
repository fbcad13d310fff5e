// Flattening of the canvas trees, layout to screen pixels, and the ray cast.
#include "platform/present/InterfaceSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/SceneObject.h"
#include "platform/present/Canvas.h"
#include "platform/present/Graphic.h"

namespace zv {
namespace {

// Flattens the shown canvas trees into one array in draw order, resolves a rectangle for each
// entry, and answers ray casts and element visits from the two parallel arrays. Both queries go
// through Refresh, which rebuilds when the tree is marked dirty or when Layout finds an element
// away from its recorded place. Parents precede their children in the array, so one forward pass
// lays everything out.
template <class T>
const T* FirstShown(const SceneObject& o) {
  for (const auto& c : o.components())
    if (const auto* t = dynamic_cast<const T*>(c.get()); t && t->shown()) return t;
  return nullptr;
}

}  // namespace

// Only raises a flag, so many changes between two queries cost one rebuild.
void InterfaceSystem::MarkChanged() {
  if (Engine* engine = Engine::TryCurrent())
    if (auto* self = engine->FindSystem<InterfaceSystem>()) self->dirty_ = true;
}

void InterfaceSystem::Rebuild() {
  struct Tree {
    int sortingOrder;
    std::vector<Node> nodes;
  };
  std::vector<Tree> trees;
  std::unordered_map<const SceneObject*, std::pair<std::size_t, int>> placed;
  // Parents have to be visited before their children, since a child finds its tree through the
  // parent's entry in placed.
  engine_.ForEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.isTemplate()) return;
    const SceneObject* parent = o.parent();
    const auto up = parent ? placed.find(parent) : placed.end();
    // Only a shown canvas can start a tree; below one, a further canvas is an ordinary node and
    // its sorting order is not read.
    if (up == placed.end()) {
      const Canvas* canvas = FirstShown<Canvas>(o);
      if (!canvas) return;
      trees.push_back({canvas->sortingOrder(), {}});
      trees.back().nodes.push_back({&o, parent, nullptr, nullptr, nullptr, canvas, -1, 0});
      placed[&o] = {trees.size() - 1, 0};
      return;
    }
    const auto [tree, parentIndex] = up->second;
    std::vector<Node>& nodes = trees[tree].nodes;
    Node node{nullptr,
              parent,
              nodes[static_cast<std::size_t>(parentIndex)].object,
              o.GetComponent<RectTransform>(),
              nullptr,
              nullptr,
              parentIndex,
              0};
    // Without a RectTransform the object stays null, so nothing later reads an object whose
    // destruction would not mark the tree dirty.
    if (node.rect) {
      node.object = &o;
      node.graphic = FirstShown<Graphic>(o);
      const auto& kids = parent->children();
      node.childIndex = static_cast<std::size_t>(std::find(kids.begin(), kids.end(), o.ref()) - kids.begin());
    }
    placed[&o] = {tree, static_cast<int>(nodes.size())};
    nodes.push_back(node);
  });
  std::stable_sort(trees.begin(), trees.end(),
                   [](const Tree& a, const Tree& b) { return a.sortingOrder < b.sortingOrder; });
  nodes_.clear();
  for (const Tree& t : trees) {
    // Parent indices count within their own tree: after a first tree of 3 nodes, parent 0 in the
    // second becomes 3, while a root keeps -1.
    const int base = static_cast<int>(nodes_.size());
    for (Node n : t.nodes) {
      if (n.parent >= 0) n.parent += base;
      nodes_.push_back(n);
    }
  }
  resolved_.resize(nodes_.size());
  dirty_ = false;
}

inline bool InterfaceSystem::StillUnder(const Node& n) {
  // Through the parent's child list where the parent is a node with an object: no handle
  // lookups, which keeps the per-element cost of a ray cast low.
  if (n.parentNodeObject) {
    // A sibling inserted or removed in front shifts the index, so that also reports a change and
    // renews the draw order.
    const std::vector<ObjectRef>& kids = n.parentNodeObject->children();
    return n.childIndex < kids.size() && kids[n.childIndex].id() == n.object->id();
  }
  return n.object->parent() == n.parentObject;
}

bool InterfaceSystem::Layout() {
  float ppu = 1;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    Resolved& out = resolved_[i];
    if (n.canvas) {
      if (!StillUnder(n)) return false;
      const Rect screen = n.canvas->pixelRect();
      out = {screen, screen, {}};
      ppu = n.canvas->scaleFactor();
      continue;
    }
    // Locals throughout: stores into the arrays could otherwise alias the element's fields.
    const Resolved& parent = resolved_[static_cast<std::size_t>(n.parent)];
    if (!n.rect) {
      out = parent;
      continue;
    }
    if (!StillUnder(n)) return false;
    const Rect parentLayout = parent.layout;
    const RectTransform::ScreenMap parentMap = parent.map;
    const Rect layout = n.rect->LayoutIn(parentLayout, ppu);
    const Vec3 s = n.object->transform().localScale();
    // At scale 2 about a pivot at x = 50, under an unscaled parent, a layout span of 0 to 100
    // shows as -50 to 150. At scale 1 MapFor would only return the parent's map.
    const RectTransform::ScreenMap map =
        (s.x == 1 && s.y == 1) ? parentMap : n.rect->MapFor(layout, parentMap, {s.x, s.y});
    out = {layout, map.Apply(layout), map};
  }
  return true;
}

void InterfaceSystem::Refresh() {
  if (dirty_) Rebuild();
  // A false result leaves resolved_ partly old, hence the second pass over the new nodes.
  if (!Layout()) {
    Rebuild();
    Layout();
  }
}

void InterfaceSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  Refresh();
  // Backwards for front-most first; testing before the decrement lets the unsigned index stop
  // after 0 and skips an empty list.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    const Node& n = nodes_[i];
    if (n.graphic && n.graphic->raycastTarget && resolved_[i].screen.Contains(screenPoint))
      results.push_back({ObjectRef(n.object), resolved_[i].screen, static_cast<int>(i)});
  }
}

void InterfaceSystem::ForEachElement(const std::function<void(const InterfaceElement&)>& visit) {
  Refresh();
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    if (n.graphic) visit({*n.object, *n.graphic, resolved_[i].screen, static_cast<int>(i)});
  }
}

void InterfaceSystem::AddEventSystem(EventSystem& system) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), &system) == eventSystems_.end())
    eventSystems_.push_back(&system);
}

void InterfaceSystem::RemoveEventSystem(const EventSystem& system) { std::erase(eventSystems_, &system); }

void InterfaceSystem::OnClear() {
  nodes_.clear();
  eventSystems_.clear();
  // resolved_ may keep old entries: the loops are bounded by nodes_, and Rebuild resizes it.
  dirty_ = true;
}

}  // namespace zv
